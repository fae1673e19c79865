// Reach probe: a service's header. Compiles in the services only.
#include "services/ads_manager.h"

int main() { return 0; }
