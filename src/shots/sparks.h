// Small helpers the game objects share for bursts of sparks.
#pragma once

#include "engine/line_emitter.h"

// A burst on one of the shared emitters; nothing when the emitter is not made.
inline void burst(LineEmitter* emitter, int count, int x, int y) {
  if (emitter) emitter->spawn(count, x, y);
}
