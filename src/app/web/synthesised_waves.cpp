// The page's WAVE table. The page carries no sounds (they would be most of
// its download): it synthesises the same bytes the desktop embeds, one sound
// at a time while the game runs, after its first frame is shown (the page
// calls kembrik_synthesise_next between ticks). Until a sound is made a
// request for it is silent, as for a missing wave; nothing is lost, as a
// page plays no sound before the player's first click. The whole table
// (allWaves) is made at once when asked for.
//
// These definitions are linked into the page itself, so the linker never
// takes the embedded table's object from the generated library.
#include <emscripten.h>

#include <vector>

#include "resources/wave_table.h"
#include "sound_bank.h"

namespace {

struct Made {
  std::vector<SynthesisedWave> waves;  // reserved once: the bytes never move
  std::vector<WaveResource> table;
};

Made& made() {
  static Made m = [] {
    Made fresh;
    fresh.waves.reserve(static_cast<std::size_t>(soundCount()));
    fresh.table.reserve(static_cast<std::size_t>(soundCount()));
    return fresh;
  }();
  return m;
}

bool makeNext() {
  Made& m = made();
  if (static_cast<int>(m.waves.size()) == soundCount()) return false;
  m.waves.push_back(synthesiseWave(static_cast<int>(m.waves.size())));
  const SynthesisedWave& w = m.waves.back();
  m.table.push_back({w.id, w.bytes.data(), w.bytes.size()});
  return true;
}

const std::vector<WaveResource>& wholeTable() {
  while (makeNext()) {
  }
  return made().table;
}

}  // namespace

// Makes one more sound; false once every sound is made.
extern "C" EMSCRIPTEN_KEEPALIVE bool kembrik_synthesise_next() {
  return makeNext();
}

const WaveResource* findWave(int id) {
  for (const WaveResource& w : made().table) {
    if (w.id == id) return &w;
  }
  return nullptr;
}

const WaveResource* allWaves() {
  return wholeTable().data();
}

int waveCount() {
  return static_cast<int>(wholeTable().size());
}
