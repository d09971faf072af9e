// Whether the game waits for typed text (the initials of a new high score),
// for the page to offer a phone its keyboard then (page.js).
#include <emscripten.h>

#include "play/primary_mode.h"
#include "shell/mode_stack.h"

extern "C" EMSCRIPTEN_KEEPALIVE bool kembrik_wants_text() {
  const auto* mode = dynamic_cast<const PrimaryMode*>(currentMode);
  return mode && mode->state == ENTER_INITIALS;
}
