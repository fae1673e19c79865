// Layer probe: Box2D (on the system include path). Must not compile outside platform/physics2d/.
#include <box2d/box2d.h>
