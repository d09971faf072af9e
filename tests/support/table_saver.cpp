// Saves new high scores into the folder given, each with a recording of its
// own, as the game saves them (HighScoreFolder): the subject of the table's
// kill -9 and two-copies tests.
//
// usage: kembrik_table_saver FOLDER FIRST COUNT
//
// Starts as the game starts (recover), then saves COUNT entries, entry i
// (from FIRST) scoring 1000 + 37 i mod 1000 at level i mod 50 + 1, initials
// from i, its recording claiming that score and level. The table the entry
// is inserted into is read from disk anew before each save, as a game that
// started then would have it (rows missing from the file: 0 points).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "play/high_score_folder.h"
#include "replay/replay_file.h"

namespace {

Recording recordingOf(int score, int level, int i) {
  Recording r;
  r.buildName = "kembrik table saver";
  r.startClock = static_cast<std::uint32_t>(i);
  r.gameStartFrame = 1;
  // Some length, different from entry to entry, so that a save takes time.
  for (int f = 1; f <= 2000 + 17 * (i % 50); ++f) {
    r.frameClocks.push_back(static_cast<std::uint32_t>(i + 34 * f));
  }
  r.claimed = RecordedResult{score, level, 1, 1, 0, 0};
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: kembrik_table_saver FOLDER FIRST COUNT\n", stderr);
    return 2;
  }
  const std::string table = std::string(argv[1]) + "/hiscores.dat";
  const int first = std::atoi(argv[2]);
  const int count = std::atoi(argv[3]);
  HighScoreRow shown[kHighScoreRows];
  startHighScores(shown, table);
  for (int i = first; i < first + count; ++i) {
    NewHighScore score{};
    readHighScoreRows(score.before, table.c_str());
    score.entry.score = 1000 + (37 * i) % 1000;
    score.entry.level = i % 50 + 1;
    std::snprintf(score.entry.initials, sizeof score.entry.initials, "%c%c", 'A' + i % 26,
                  'A' + i / 26 % 26);
    const std::vector<std::uint8_t> bytes =
        encodeRecording(recordingOf(score.entry.score, score.entry.level, i));
    saveNewHighScore(table, score,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  return 0;
}
