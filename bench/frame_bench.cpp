// Whole frames (update + draw + the copy to the window) on the headless
// platform: a busy play scene, and the hardest single frame we can build, a
// NUKE ring crossing a screen full of ships.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

#include "app/sim/bot.h"
#include "app/sim/headless_game.h"
#include "enemies/armored_ship.h"
#include "enemies/standard_ship.h"
#include "engine/dirty_grid.h"
#include "play/play_globals.h"
#include "play/primary_mode.h"
#include "shell/shell.h"
#include "shots/death_ring.h"

namespace {

// The game reads its art from the working directory: move to build/run (or
// KEMBRIK_RUN_DIR) before it starts, so that sprites and the background are
// really drawn.
struct InRunFolder {
  InRunFolder() {
    // Once per process: the benchmarks after the first are already there.
    static const bool moved = [] {
      const char* runDir = std::getenv("KEMBRIK_RUN_DIR");
      if (chdir(runDir ? runDir : "run") == 0 || chdir("build/run") == 0) return true;
      std::fprintf(stderr, "frame_bench: no run folder; frames are drawn without art\n");
      return false;
    }();
    (void)moved;
  }
};

struct Game : InRunFolder {
  explicit Game(std::uint32_t clock) : game(clock) {
    // The lists are global: a benchmark before this one may have left objects.
    emptyList(targetList);
    emptyList(effectList);
  }
  void frame() {
    game.beginFrame(++frameNumber);
    game.runFrame();
  }
  void click(int x, int y, std::uint32_t msg) {
    dispatchMessage(Message{msg, 0, makeLParam(x, y)});
  }
  PrimaryMode& mode() { return *game.playMode(); }

  HeadlessGame game;
  int frameNumber = 0;
};

void fillWithShips(int count, float top) {
  for (int i = 0; i < count; ++i) {
    EnemyShip* s = (i % 7 == 0) ? static_cast<EnemyShip*>(new ArmoredShip(i % 10))
                                : new StandardShip(10 + i % 40);
    s->x = 15.0f + static_cast<float>((i * 37) % 258);
    s->y = top + static_cast<float>((i * 53) % 380);
    s->speed = 0;  // keep the scene steady for the whole run
    targetList.append(s);
  }
}

// The bot plays until the game reaches level 10 (ships many and fast, sparks
// flying); then every further frame of its play is measured.
void BM_BotPlayFrameAtLevel10(benchmark::State& state) {
  Game game(4242);
  Bot bot;
  auto step = [&] {
    letBotPlay(bot, game.frameNumber + 1, &game.mode());
    game.frame();
  };
  while (game.mode().level < 10 && game.frameNumber < 60000) step();
  if (game.mode().level < 10) {
    state.SkipWithError("the bot did not reach level 10");
    return;
  }
  long ships = 0;
  for (auto _ : state) {
    step();
    for (NamedObject* o = targetList.first(); o; o = targetList.next()) ++ships;
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["targets"] = static_cast<double>(ships) /
                              static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_BotPlayFrameAtLevel10)->Unit(benchmark::kMicrosecond);

// Bytes the shell copies to the window in a frame: the output buffer's
// rectangles, four bytes a pixel.
long bytesCopied() {
  long pixels = 0;
  for (const HalfOpenRect* r = dirtyGrid.firstRect(dirtyGrid.outputBuffer, nullptr); r;
       r = dirtyGrid.nextRect(dirtyGrid.outputBuffer, nullptr)) {
    pixels += static_cast<long>(r->width()) * r->height();
  }
  return 4 * pixels;
}

// The window's pixels, and how many of them differ between two such pictures:
// the pixels a frame really changed, which presenting cannot go below.
std::vector<std::uint32_t> windowPixels(Game& game) {
  const SoftwareCanvas& window = game.game.services().window();
  const std::uint32_t* p = window.pixels();
  return std::vector<std::uint32_t>(
      p, p + static_cast<std::size_t>(window.width()) * static_cast<std::size_t>(window.height()));
}
long changedPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  long n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}

// Per frame: what the shell copied, and what of it the window took as changed.
void countBytes(benchmark::State& state, long copied, long long presented) {
  const double frames = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["copied_B"] = static_cast<double>(copied) / frames;
  state.counters["presented_B"] = static_cast<double>(presented) / frames;
}

// A crowded screen held still: `ships` ships at rest and sparks everywhere.
// The wave clock is held between two launches, so no new ship comes down to
// end the game: every frame is the same play scene.
class BusyScene {
 public:
  explicit BusyScene(int ships) : game_(1234) {
    game_.click(144, 300, WM_LBUTTONDOWN);  // leave the title screen
    game_.click(144, 300, WM_LBUTTONUP);
    game_.frame();
    game_.mode().level = 12;
    // The first frame launched a ship of its own: it is held with the others.
    for (NamedObject* o = targetList.first(); o; o = targetList.next()) {
      if (auto* ship = dynamic_cast<EnemyShip*>(o)) ship->speed = 0;
    }
    fillWithShips(ships, 20);
  }
  void frame() {
    // Sparks everywhere, as after a run of hits.
    if (n_++ % 5 == 0) {
      redSparks->spawn(40, 60 + n_ % 160, 200);
      orangeSparks->spawn(40, 200 - n_ % 120, 300);
      damageSparks->spawn(20, 144, 150);
    }
    constexpr int kHeldWaveClock = 1;  // no launch of any kind falls on the next tick
    game_.mode().waveClock = kHeldWaveClock;
    game_.frame();
  }
  bool stillPlaying() { return game_.mode().state == PrimaryMode::PLAYING; }
  Game& game() { return game_; }

 private:
  Game game_;
  int n_ = 0;
};

// compare 1: the window compares copies as a real window's does (what the
// desktop pays); 0: it takes them whole, as the headless runner's does.
void BM_BusyPlayFrame(benchmark::State& state) {
  BusyScene scene(static_cast<int>(state.range(0)));
  scene.game().game.services().window().compareCopies(state.range(1) != 0);
  long copied = 0;
  const long long presentedBefore = scene.game().game.services().presentedBytes();
  for (auto _ : state) {
    scene.frame();
    copied += bytesCopied();
  }
  if (!scene.stillPlaying()) state.SkipWithError("the scene left play");
  long held = 0;
  for (NamedObject* o = targetList.first(); o; o = targetList.next()) ++held;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["targets"] = static_cast<double>(held);
  countBytes(state, copied, scene.game().game.services().presentedBytes() - presentedBefore);
}
BENCHMARK(BM_BusyPlayFrame)
    ->ArgNames({"ships", "compare"})
    ->ArgsProduct({{40, 80}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The same scenes, counting the pixels each frame really changes in the
// window (a compare of whole pictures, kept out of the timed benchmark):
// presenting can send no less.
void BM_BusyPlayChangedPixels(benchmark::State& state) {
  BusyScene scene(static_cast<int>(state.range(0)));
  scene.game().game.services().window().compareCopies(true);
  long changed = 0;
  const long long presentedBefore = scene.game().game.services().presentedBytes();
  for (auto _ : state) {
    const std::vector<std::uint32_t> before = windowPixels(scene.game());
    scene.frame();
    changed += changedPixels(before, windowPixels(scene.game()));
  }
  const double frames = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["changed_B"] = 4.0 * static_cast<double>(changed) / frames;
  state.counters["presented_B"] =
      static_cast<double>(scene.game().game.services().presentedBytes() - presentedBefore) / frames;
}
BENCHMARK(BM_BusyPlayChangedPixels)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);

// The title screen with nothing moving: what a frame costs and copies when
// only the texts are drawn again over themselves.
void BM_TitleFrame(benchmark::State& state) {
  Game game(1234);
  game.game.services().window().compareCopies(state.range(0) != 0);
  for (int i = 0; i < 20; ++i) game.frame();  // the first whole-screen frames
  long copied = 0;
  const long long presentedBefore = game.game.services().presentedBytes();
  for (auto _ : state) {
    game.frame();
    copied += bytesCopied();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  countBytes(state, copied, game.game.services().presentedBytes() - presentedBefore);
}
BENCHMARK(BM_TitleFrame)->ArgName("compare")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_NukeRingAcrossAFullScreen(benchmark::State& state) {
  Game game(99);
  game.click(144, 300, WM_LBUTTONDOWN);
  game.click(144, 300, WM_LBUTTONUP);
  game.frame();
  for (auto _ : state) {
    state.PauseTiming();
    fillWithShips(60, 0);
    // The ships have been on screen before the ring reaches them, as in a
    // game: their first drawing (which works out every vertex's turn) is not
    // the ring's cost.
    game.frame();
    auto* ring = new DeathRing(144, 288, 500);
    ring->radius = 250;  // the ring spans the whole screen
    effectList.append(ring);
    state.ResumeTiming();
    game.frame();
    state.PauseTiming();
    for (NamedObject* o = targetList.first(); o; o = targetList.first()) {
      targetList.remove(o);
      delete o;
    }
    for (NamedObject* o = effectList.first(); o; o = effectList.next()) {
      if (dynamic_cast<DeathRing*>(o)) {
        effectList.remove(o);
        delete o;
      }
    }
    state.ResumeTiming();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NukeRingAcrossAFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
