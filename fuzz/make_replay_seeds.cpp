// Writes a few recordings into the folder given as the only argument: the
// recording fuzzer's starting corpus. Between them they hold every field in
// more than one form: short and long clock steps, messages before, between
// and after the frames, wide message parameters.
#include <cstdio>
#include <string>
#include <vector>

#include "replay/replay_file.h"

namespace {

// Builds three recordings, encodes each and writes it to its own file in the given folder. They
// grow in steps: one with only a build name, a 40-frame game, and that same game extended to 600
// frames. The first failed write ends the run with status 1.
Recording emptyRun() {
  Recording r;
  r.buildName = "seed";
  return r;
}

Recording shortGame() {
  Recording r;
  r.buildName = "kembrik seed build";
  r.rulesChecksum = 0x12345678;
  // Above the signed 32-bit range, yet the last frame's clock, 4000006326, still fits in 32 bits
  // without wrapping.
  r.startClock = 4000000000u;
  r.randomState = 99;
  r.hullSeed = 1234;
  r.soundOn = true;
  for (int i = 0; i < kRecordedHighScoreRows; ++i)
    r.highScores[i] =
        RecordedRow{{'A', 'B', static_cast<char>('C' + i), 0}, 1600 - 150 * i, 12 - i};
  r.gameStartFrame = 2;
  std::uint32_t clock = r.startClock;
  // Frame 20 comes 5000 ms after frame 19; the other steps are 34.
  for (int f = 1; f <= 40; ++f) r.frameClocks.push_back(clock += f == 20 ? 5000 : 34);
  // Kept in frame order, two sharing frame 2; the last is at 41, past the final frame. In the
  // mouse messages y is the high half: 0x012C0090 is (144, 300).
  r.messages = {{1, 0x000F, 0, 0},
                {2, 0x0201, 1, 0x012C0090},
                {2, 0x0202, 0, 0x012C0090},
                {10, 0x0201, 1, 0x01900090},
                {11, 0x0200, 1, 0x01F40090},
                {12, 0x0202, 0, 0x01F40090},
                {30, 0x0101, 'P', 0xC0190001},
                {41, 0x0101, 0x0D, 0xC01C0001}};
  r.claimed = RecordedResult{10, 0, 1, 1, 0, 0};
  return r;
}

Recording longRun() {
  Recording r = shortGame();
  r.gameStartFrame = 300;
  // Starts at 41 to follow on from the short game's frames and its last message, keeping both
  // lists in order.
  for (int f = 41; f <= 600; ++f) {
    r.frameClocks.push_back(r.frameClocks.back() + 34 + f % 3);
    r.messages.push_back({static_cast<std::uint32_t>(f), 0x0200, 0,
                          static_cast<std::uint32_t>((f * 7) << 16 | (f * 3 % 288))});
  }
  r.messages.push_back({601, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x80000000u});
  r.claimed = RecordedResult{-1, 120, 2000, 1999, 1, 4};
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const struct {
    const char* name;
    Recording recording;
  } seeds[] = {{"empty.kbr", emptyRun()}, {"short.kbr", shortGame()}, {"long.kbr", longRun()}};
  for (const auto& s : seeds) {
    const std::string path = std::string(argv[1]) + "/" + s.name;
    const std::vector<std::uint8_t> bytes = encodeRecording(s.recording);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // fclose is checked too, since buffered bytes may fail to reach the disk only then.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
        std::fclose(f) != 0) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
      return 1;
    }
  }
  return 0;
}
