// What a save costs the frame it happens in: the high-score table written
// when Enter confirms the initials, and the sound setting written by the
// menu. Each save goes to a fresh temporary file that is synced to disk and
// renamed, so the figure depends on the disk under the working folder: run
// it where the game runs (build/run, or a folder on the disk of interest).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/software/settings_file/settings_file.h"
#include "play/high_scores.h"

namespace {

void BM_SaveHighScores(benchmark::State& state) {
  HighScoreRow table[kHighScoreRows];
  for (int r = 0; r < kHighScoreRows; ++r) {
    std::snprintf(table[r].initials, sizeof table[r].initials, "R%d", r);
    table[r].score = 1000 - 100 * r;
    table[r].level = 10 - r;
  }
  for (auto _ : state) benchmark::DoNotOptimize(saveHighScores(table, "bench-hiscores.dat"));
  std::remove("bench-hiscores.dat");
}
BENCHMARK(BM_SaveHighScores)->Unit(benchmark::kMicrosecond);

void BM_WriteSoundSetting(benchmark::State& state) {
  SettingsFile settings("bench-settings.ini");
  bool on = false;
  for (auto _ : state) {
    on = !on;
    benchmark::DoNotOptimize(
        settings.write("Software\\PLX", "KembrikSoundSetting", on ? "Y" : "N"));
  }
  std::remove("bench-settings.ini");
}
BENCHMARK(BM_WriteSoundSetting)->Unit(benchmark::kMicrosecond);

}  // namespace
