// Recordings: writing and reading a long run's file (the size per frame is
// reported too), and what the recorder adds to a frame of bot play.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/sim/bot.h"
#include "app/sim/headless_game.h"
#include "play/play_globals.h"
#include "play/primary_mode.h"
#include "replay/game_recorder.h"
#include "replay/replay_file.h"

namespace {

// About what a desktop session of this many frames holds: frames 34 to 36 ms
// apart, and a mouse move in most of them with a drag and a release now and
// then.
Recording longRun(std::uint32_t frames) {
  Recording r;
  r.buildName = "kembrik rules bench";
  r.startClock = 123456;
  std::uint32_t clock = r.startClock;
  for (std::uint32_t f = 1; f <= frames; ++f) {
    clock += 34 + f % 3;
    r.frameClocks.push_back(clock);
    const std::uint32_t x = 100 + f % 88, y = 380 + f % 120;
    if (f % 4 != 0) r.messages.push_back({f, 0x0200, 1, y << 16 | x});
    if (f % 40 == 0) r.messages.push_back({f, 0x0201, 1, 400u << 16 | 144});
    if (f % 40 == 3) r.messages.push_back({f, 0x0202, 0, y << 16 | x});
  }
  return r;
}

void BM_EncodeRecording(benchmark::State& state) {
  const Recording r = longRun(static_cast<std::uint32_t>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> out = encodeRecording(r);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytesPerFrame"] =
      static_cast<double>(bytes) / static_cast<double>(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeRecording)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

void BM_DecodeRecording(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes =
      encodeRecording(longRun(static_cast<std::uint32_t>(state.range(0))));
  Recording out;
  std::string error;
  for (auto _ : state) {
    if (!decodeRecording(bytes.data(), bytes.size(), out, error))
      state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(out.messages.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeRecording)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

// A frame of the bot's play, its messages and the frame itself handed
// through the recorder (state.range(0) = 1) or straight to the shell (0).
// The table and the kept games go to a scratch folder.
void BM_BotFrameThroughRecorder(benchmark::State& state) {
  const bool recording = state.range(0) != 0;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "kembrik-replay-bench";
  std::filesystem::create_directories(folder);
  HeadlessGame game(4242);
  emptyList(targetList);
  emptyList(effectList);
  game.playMode()->highScoreFile = (folder / "hiscores.dat").string();
  GameRecorder recorder;
  recorder.startUp(4242);
  Bot bot;
  int frame = 0;
  auto dispatch = [&](const Message& m) {
    if (recording) {
      recorder.dispatch(m);
    } else {
      dispatchMessage(m);
    }
  };
  for (auto _ : state) {
    game.beginFrame(++frame);
    letBotPlay(bot, frame, game.playMode(), dispatch);
    if (recording) {
      recorder.runFrame(game.services().timeGetTime());
    } else {
      game.runFrame();
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BotFrameThroughRecorder)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
