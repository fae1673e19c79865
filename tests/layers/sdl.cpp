// Layer probe: SDL included by its usual name. Must not compile outside platform/backend/.
#include <SDL.h>
