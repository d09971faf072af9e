/*
 * Answers every wave and icon lookup with null; the zero count matches the null table.
 */
#include "resources/icons.h"
#include "resources/wave_table.h"

const WaveResource* findWave(int) { return nullptr; }
const WaveResource* allWaves() { return nullptr; }
int waveCount() { return 0; }
const IconResource* findIcon(int) { return nullptr; }
