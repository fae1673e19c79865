// Layer probe: Bullet included by its path on the system include path. Must not compile outside
// platform/physics3d/.
#include <bullet/btBulletDynamicsCommon.h>
