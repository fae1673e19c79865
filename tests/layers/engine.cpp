// Layer probe, the control: the engine's own headers compile in every layer.
#include "platform/core/engine.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/rigidbody3d.h"

int main() { return 0; }
