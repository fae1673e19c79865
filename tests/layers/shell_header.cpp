// Reach probe: a shell header. Compiles in the shell and the games only.
#include "shell/panel_menu.h"

int main() { return 0; }
