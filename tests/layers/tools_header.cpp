// Reach probe: a header of tools/. Compiles in the tools only: app/ reaches them through its hooks.
#include "tools/soak_run.h"

int main() { return 0; }
