// Whole frames (update + draw + the copy to the window) on the headless
// platform: a busy play scene, and the hardest single frame we can build, a
// NUKE ring crossing a screen full of ships.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "enemies/armored_ship.h"
#include "enemies/standard_ship.h"
#include "play/play_globals.h"
#include "play/primary_mode.h"
#include "shell/shell.h"
#include "shots/death_ring.h"
#include "sim/bot.h"
#include "sim/headless_game.h"

namespace {

// The game reads its art from the working directory: move to build/run (or
// KEMBRIK_RUN_DIR) before it starts, so that sprites and the background are
// really drawn.
struct InRunFolder {
  InRunFolder() {
    const char* runDir = std::getenv("KEMBRIK_RUN_DIR");
    if (chdir(runDir ? runDir : "run") != 0 && chdir("build/run") != 0) {
      std::fprintf(stderr, "frame_bench: no run folder; frames are drawn without art\n");
    }
  }
};

struct Game : InRunFolder {
  explicit Game(std::uint32_t clock) : game(clock) {}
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

// A crowded screen: forty ships at rest and sparks everywhere.
void BM_BusyPlayFrame(benchmark::State& state) {
  Game game(1234);
  game.click(144, 300, WM_LBUTTONDOWN);  // leave the title screen
  game.click(144, 300, WM_LBUTTONUP);
  game.frame();
  game.mode().level = 12;
  fillWithShips(40, 20);
  int n = 0;
  for (auto _ : state) {
    // Sparks everywhere, as after a run of hits.
    if (n++ % 5 == 0) {
      redSparks->spawn(40, 60 + n % 160, 200);
      orangeSparks->spawn(40, 200 - n % 120, 300);
      damageSparks->spawn(20, 144, 150);
    }
    game.frame();
    if (targetList.first() == nullptr) fillWithShips(40, 20);
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BusyPlayFrame)->Unit(benchmark::kMicrosecond);

void BM_NukeRingAcrossAFullScreen(benchmark::State& state) {
  Game game(99);
  game.click(144, 300, WM_LBUTTONDOWN);
  game.click(144, 300, WM_LBUTTONUP);
  game.frame();
  for (auto _ : state) {
    state.PauseTiming();
    fillWithShips(60, 0);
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
