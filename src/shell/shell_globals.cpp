#include "shell/shell_globals.h"

Application* application = nullptr;
int windowInactive = 0;
int paused = 0;
Font* fontArial16 = nullptr;
Font* fontVerdana10 = nullptr;
Font* fontVerdana30 = nullptr;

// The two flags above, with the values their definitions give them.
void resetShellFlags() {
  windowInactive = 0;
  paused = 0;
}
