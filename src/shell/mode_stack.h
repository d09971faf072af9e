// The stack of game modes; the top one is current.
#pragma once

#include "engine/object_list.h"
#include "shell/game_mode.h"

class ModeStack : public ObjectList {
 public:
  void push(GameMode* mode) { append(mode); }
  GameMode* top() { return static_cast<GameMode*>(last()); }
  GameMode* pop();  // unlinked, not destroyed; null when empty
};

extern ModeStack modeStack;
extern GameMode* currentMode;
extern GameMode* nextMode;

// Carries out currentMode's transition request (the shell runs it after every
// frame and after every window message, when currentMode is not null).
void applyTransition();
