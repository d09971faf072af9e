// All sound requests go through here. A new sound cuts off the one playing, so
// each request carries a priority and a minimum play time: a lower priority is
// dropped while the last sound is still inside its minimum time. The game asks
// for a sound by name; the priority and time come from its rule in
// kSoundRules (resources/wave_table.h).
#pragma once

#include <cstdint>

#include "resources/wave_table.h"

class SoundPlayer {
 public:
  SoundPlayer() = default;
  virtual ~SoundPlayer() = default;

  // A sound by name, with the priority and minimum time of its rule.
  void play(SoundId sound);
  // The underlying request: any wave id, with the caller's priority and time.
  void play(int soundId, int priority, int minDurationMs);
  void stop();
  // Back to what a new player has: nothing playing, sound on.
  void reset();

  int currentPriority = 0;
  std::uint32_t busyUntil = 0;
  int soundEnabled = 1;
};

extern SoundPlayer soundPlayer;
