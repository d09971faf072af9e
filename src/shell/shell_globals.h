// The shell's globals that the play mode reads: the pause switch, the active
// flag and the three fonts.
#pragma once

#include "platform/canvas.h"

class Application;

extern Application* application;
extern int windowInactive;
extern int paused;
extern Font* fontArial16;
extern Font* fontVerdana10;
extern Font* fontVerdana30;

// Puts the active flag and the pause switch back to what a process starts
// with; the application and the fonts come and go with startShell and
// stopShell.
void resetShellFlags();
