/*
 * Gives the shell's shared globals their storage; pointers start null, flags at 0.
 */
#include "shell/shell_globals.h"

Application* application = nullptr;
int windowInactive = 0;
int paused = 0;
Font* fontArial16 = nullptr;
Font* fontVerdana10 = nullptr;
Font* fontVerdana30 = nullptr;
