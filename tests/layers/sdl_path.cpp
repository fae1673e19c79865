// Layer probe: SDL included by its path on the system include path. Must not compile outside
// platform/backend/.
#include <SDL2/SDL.h>
