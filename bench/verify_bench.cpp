// Verification of a bot session in one process (no process start): painting
// nothing, as verifyRecording does, and painting every frame with the
// software canvas, as --verify did before. Frames a second in "frames/s".
#include <benchmark/benchmark.h>

#include <vector>

#include "app/sim/bot.h"
#include "app/sim/headless_game.h"
#include "app/sim/recording_verdict.h"
#include "play/primary_mode.h"
#include "replay/game_recorder.h"
#include "shell/shell.h"
#include "unit/support/temp_folder.h"

namespace {

constexpr int kSessionFrames = 20000;

// The bot's session of kSessionFrames frames, as its recording's bytes. The
// recorder also keeps its files beside the table, in a folder of this run's
// own.
const std::vector<std::uint8_t>& botSession() {
  static const std::vector<std::uint8_t> bytes = [] {
    const test_support::TempFolder folder("kembrik-verify-bench-");
    HeadlessGame game(7, "", HeadlessServices::unpainted());
    game.playMode()->highScoreFile = folder.file("hiscores.dat");
    GameRecorder recorder;
    recorder.startUp(7);
    Bot bot;
    auto dispatch = [&](const Message& m) { recorder.dispatch(m); };
    for (int frame = 1; frame <= kSessionFrames; ++frame) {
      game.beginFrame(frame);
      letBotPlay(bot, frame, game.playMode(), dispatch);
      recorder.runFrame(game.services().timeGetTime());
    }
    recorder.shutDown();
    return recorder.lastGameBytes();
  }();
  return bytes;
}

// state.range(0): 0 paints nothing, 1 paints with the software canvas.
void BM_VerifyBotSession(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = botSession();
  VerifyRules rules;
  rules.strict = false;  // the session is cut short: the loose check plays it all and passes
  VerifyHooks painted;
  const bool paint = state.range(0) != 0;
  for (auto _ : state) {
    const RecordingVerdict v =
        paint ? verifyRecording(bytes, rules, painted) : verifyRecording(bytes, rules);
    if (!v.ok()) state.SkipWithError(v.reason.c_str());
    benchmark::DoNotOptimize(v.replayed.score);
  }
  state.counters["frames/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kSessionFrames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyBotSession)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
