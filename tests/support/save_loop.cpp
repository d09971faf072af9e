// Saves the high-score table and the sound setting in the folder given as
// the only argument, over and over, alternating between two versions of each,
// until it is killed: the subject of the kill -9 test. Version A has every
// initial "A" and the sound on, version B every initial "B" and the sound
// off; the scores are 1000, 900 ... 100 and the levels 10 ... 1 in both.
#include <cstdio>
#include <string>

#include "platform/software/settings_file/settings_file.h"
#include "play/high_scores.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: kembrik_save_loop FOLDER\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  const std::string scores = folder + "/hiscores.dat";
  SettingsFile settings(folder + "/settings.ini");
  for (unsigned round = 0;; ++round) {
    const bool a = round % 2 == 0;
    HighScoreRow table[kHighScoreRows];
    for (int r = 0; r < kHighScoreRows; ++r) {
      std::snprintf(table[r].initials, sizeof table[r].initials, "%s", a ? "AAA" : "BBB");
      table[r].score = 1000 - 100 * r;
      table[r].level = 10 - r;
    }
    saveHighScores(table, scores.c_str());
    settings.write("Software\\PLX", "KembrikSoundSetting", a ? "Y" : "N");
  }
}
