// libFuzzer entry for the high-score file: any bytes on disk load into a
// table; after one more entry is put in, the table saves and loads back
// unchanged, and saving what was loaded writes the same bytes again.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/random.h"
#include "play/high_scores.h"

namespace {

// One folder for the whole run, on a RAM disk where there is one, since
// every save syncs to disk.
const std::string& scoresPath() {
  static const std::string path = [] {
    char pattern[] = "/dev/shm/kembrik-fuzz-XXXXXX";
    char fallback[] = "/tmp/kembrik-fuzz-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (!dir) dir = ::mkdtemp(fallback);
    if (!dir) std::abort();
    static std::string folder = dir;
    std::atexit([] { std::filesystem::remove_all(folder); });
    return folder + "/hiscores.dat";
  }();
  return path;
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool sameTable(const HighScoreRow (&a)[kHighScoreRows], const HighScoreRow (&b)[kHighScoreRows]) {
  for (int r = 0; r < kHighScoreRows; ++r) {
    if (std::strcmp(a[r].initials, b[r].initials) != 0 || a[r].score != b[r].score ||
        a[r].level != b[r].level) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // The entry a game would put in. A typed initial is a key code; a line
  // feed or a Ctrl-Z among them would end the line or the text on reading,
  // as on the system the file comes from, so the round trip leaves them out.
  char initials[4] = {};
  for (int i = 0; i < 3; ++i) {
    const char c = static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
    if (c == '\0' || c == '\n' || c == 0x1A) break;
    initials[i] = c;
  }
  const int score = in.ConsumeIntegral<int>();
  const int level = in.ConsumeIntegral<int>();
  const std::string file = in.ConsumeRemainingBytesAsString();
  const std::string& path = scoresPath();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << file;

  seedRandom(1);
  HighScoreRow table[kHighScoreRows];
  highScoreFileProblem(path.c_str());                      // looks only, whatever the bytes
  if (!loadHighScores(table, path.c_str())) std::abort();  // the file is there
  HighScoreRow loaded[kHighScoreRows];
  std::memcpy(loaded, table, sizeof table);

  insertHighScore(table, initials[0] ? initials : "-", score, level);
  if (!saveHighScores(table, path.c_str())) std::abort();
  HighScoreRow back[kHighScoreRows];
  if (!loadHighScores(back, path.c_str()) || !sameTable(table, back)) std::abort();

  // What was loaded saves to bytes that load to it again, and saving those
  // gives the same bytes: the written form is a fixed point.
  if (!saveHighScores(loaded, path.c_str())) std::abort();
  const std::string first = readBytes(path);
  if (!loadHighScores(back, path.c_str()) || !sameTable(loaded, back)) std::abort();
  if (!saveHighScores(back, path.c_str()) || readBytes(path) != first) std::abort();
  return 0;
}
