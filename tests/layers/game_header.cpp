// Reach probe: a game's header (Vado Vo's). Compiles in that game only.
#include "games/sortit/sort_it.h"

int main() { return 0; }
