// Reach probe: a header of app/. Compiles in no layer below it.
#include "app/build_list.h"

int main() { return 0; }
