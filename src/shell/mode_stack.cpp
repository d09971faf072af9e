#include "shell/mode_stack.h"

#include "engine/dirty_grid.h"
#include "platform/services.h"

GameMode* currentMode = nullptr;
GameMode* nextMode = nullptr;

GameMode* ModeStack::pop() {
  GameMode* mode = top();
  if (mode) remove(mode);
  return mode;
}

namespace {
void gameFailure(const char* text) {
  services().messageBox(text, "Game Failure");
  services().destroyWindow();
}
}  // namespace

void applyTransition() {
  // Destroying the window after a failure box sends WM_DESTROY through the
  // window procedure, which would carry out the same request again (a second
  // box, a second leave) before this one has finished.
  static bool applying = false;
  if (applying) return;
  struct Guard {
    Guard() { applying = true; }
    ~Guard() { applying = false; }
  } guard;

  const int t = currentMode->transition;
  if (t == TRANSITION_PUSH) {
    currentMode->leave();
    if (nextMode) {
      modeStack.push(nextMode);
    } else {
      gameFailure("No new game mode; expected one!");
    }
  } else if (t == TRANSITION_POP) {
    modeStack.pop();
    currentMode->leave();
    delete currentMode;
    currentMode = nullptr;
    if (nextMode) modeStack.push(nextMode);
    if (!modeStack.top()) gameFailure("No game mode on stack; expected one!");
  } else {
    return;
  }
  currentMode = modeStack.top();
  if (currentMode) {
    currentMode->enter();
    currentMode->transition = TRANSITION_NONE;
    dirtyGrid.markScreen();
  }
}
