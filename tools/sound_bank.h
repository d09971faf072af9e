// The game's sounds as whole .wav files (16-bit mono PCM), made by the
// synthesiser: the same bytes on every build and platform.
#pragma once

#include <cstdint>
#include <vector>

struct SynthesisedWave {
  int id;  // the WAVE resource id the game asks for
  std::vector<std::uint8_t> bytes;
};

// How many sounds there are, and the one at index (0 <= index < soundCount(),
// in id order); each takes some milliseconds to make.
int soundCount();
SynthesisedWave synthesiseWave(int index);
// Every sound, in id order.
std::vector<SynthesisedWave> synthesiseWaves();
