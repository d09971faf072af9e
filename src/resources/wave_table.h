// The WAVE resources built into the executable: whole .wav files by id.
#pragma once

#include <cstddef>
#include <cstdint>

struct WaveResource {
  int id;
  const std::uint8_t* data;
  std::size_t size;
};

// Null when there is no wave with that id.
const WaveResource* findWave(int id);
// Every wave, in id order, and how many there are.
const WaveResource* allWaves();
int waveCount();
