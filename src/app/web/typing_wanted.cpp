// Whether the game waits for typed text (the initials of a new high score),
// for the page to offer a phone its keyboard then (page.js).
#include <emscripten.h>

#include "play/primary_mode.h"

extern "C" EMSCRIPTEN_KEEPALIVE bool kembrik_wants_text() {
  const PrimaryMode* mode = playMode();
  return mode && mode->state == ENTER_INITIALS;
}
