// Recordings on disk: reading refuses what is not a recording file, and the
// folder of the high-score table keeps one file per row, moving them as rows
// move down.
#include "replay/recording_shelf.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "play/high_score_folder.h"
#include "replay/recording_files.h"
#include "unit/replay/sample_recording.h"
#include "unit/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class RecordingFolder : public testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder_.file(name); }

  // A recording told apart from the others by the score it claims.
  static Recording game(char name) {
    Recording r = sampleRecording();
    r.claimed.score = name;
    return r;
  }
  // Saves game g with the row it takes: a score between the rows at row - 1
  // and row of the table on disk (a start table of 10000, 9000 ... without
  // files when there is none yet).
  bool enter(int row, char g) const {
    const std::string table = path("hiscores.dat");
    HighScoreRow rows[kHighScoreRows];
    for (int r = 0; r < kHighScoreRows; ++r) rows[r] = HighScoreRow{"S", 10000 - 1000 * r, 1};
    readHighScoreRows(rows, table.c_str());
    const int above = row == 0 ? rows[0].score + 1000 : rows[row - 1].score;
    const HighScoreRow entry{{g, 0, 0, 0}, (above + rows[row].score + 1) / 2, 1};
    const std::vector<std::uint8_t> bytes = encodeRecording(game(g));
    const HighScoreFolder::Saved saved = HighScoreFolder(table).save(
        rows, entry, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    EXPECT_EQ(saved.row, row) << g << ": " << saved.error;
    return saved.ok;
  }
  // Which game each row's file holds, best row first: "BA--------" is B's
  // file in row 1, A's in row 2 and no file for the other rows.
  std::string rows(const RecordingShelf& shelf) const {
    std::string out;
    for (int r = 0; r < RecordingShelf::kRows; ++r) {
      Recording read;
      std::string error;
      if (!fs::exists(shelf.rowPath(r))) {
        out += '-';
      } else if (readRecordingFile(shelf.rowPath(r), read, error)) {
        out += static_cast<char>(read.claimed.score);
      } else {
        out += '?';
      }
    }
    return out;
  }

  test_support::TempFolder folder_{"kembrik-recordings-"};
};

TEST_F(RecordingFolder, ReadsWhatWasSaved) {
  const Recording r = sampleRecording();
  ASSERT_TRUE(saveRecordingFile(path("game.kbr"), r));
  Recording back;
  std::string error;
  ASSERT_TRUE(readRecordingFile(path("game.kbr"), back, error)) << error;
  EXPECT_EQ(back, r);
}

TEST_F(RecordingFolder, RefusalsNameTheFile) {
  Recording out;
  std::string error;
  EXPECT_FALSE(readRecordingFile(path("missing.kbr"), out, error));
  EXPECT_EQ(error, path("missing.kbr") + " does not exist");

  // Larger than any recording: refused from its size, before it is read.
  std::ofstream(path("huge.kbr")).close();
  fs::resize_file(path("huge.kbr"), kMaxRecordingBytes + 1);
  EXPECT_FALSE(readRecordingFile(path("huge.kbr"), out, error));
  EXPECT_EQ(error.rfind(path("huge.kbr") + " is too large: 67108865 bytes", 0), 0u) << error;

  std::ofstream(path("text.kbr")) << "not a recording\n";
  EXPECT_FALSE(readRecordingFile(path("text.kbr"), out, error));
  EXPECT_EQ(error, path("text.kbr") + " is not a Kembrik recording");

#ifndef _WIN32
  // A FIFO with no writer would block a plain open for ever.
  ASSERT_EQ(mkfifo(path("fifo.kbr").c_str(), 0600), 0);
  EXPECT_FALSE(readRecordingFile(path("fifo.kbr"), out, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
#endif
}

TEST_F(RecordingFolder, RowFilesFollowTheirRowsDown) {
  const RecordingShelf shelf(folder_.path().string());
  const struct {
    int row;
    char game;
    const char* after;
  } steps[] = {
      {0, 'A', "A---------"}, {0, 'B', "BA--------"},  // a better game moves A down
      {1, 'C', "BCA-------"}, {9, 'D', "BCA------D"},
      {2, 'E', "BCEA------"},  // the row above D's had no file: D's falls off
      {9, 'F', "BCEA-----F"}, {9, 'G', "BCEA-----G"},  // the tenth row is replaced
      {3, 'H', "BCEHA-----"},
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(enter(s.row, s.game));
    EXPECT_EQ(rows(shelf), s.after) << "after " << s.game << " at row " << s.row;
  }
  // Nothing but the table and the row files was left behind.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder_.path())) {
    if (entry.path().filename() == "hiscores.dat") continue;
    EXPECT_EQ(entry.path().extension(), ".kbr") << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 5);
}

TEST_F(RecordingFolder, FullTableDropsTheTenthRowsGame) {
  const RecordingShelf shelf(folder_.path().string());
  for (char g = 'J'; g >= 'A'; --g) ASSERT_TRUE(enter(0, g));
  ASSERT_EQ(rows(shelf), "ABCDEFGHIJ");
  ASSERT_TRUE(enter(4, 'X'));
  EXPECT_EQ(rows(shelf), "ABCDXEFGHI");
}

TEST_F(RecordingFolder, LastGameIsKeptApart) {
  const RecordingShelf shelf(folder_.path().string());
  const std::vector<std::uint8_t> bytes = encodeRecording(game('L'));
  ASSERT_TRUE(shelf.keepLastGame(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  EXPECT_EQ(shelf.lastGamePath(), path("last-game.kbr"));
  EXPECT_EQ(rows(shelf), "----------");
  Recording read;
  std::string error;
  ASSERT_TRUE(readRecordingFile(path("last-game.kbr"), read, error)) << error;
  EXPECT_EQ(read.claimed.score, 'L');
  EXPECT_EQ(RecordingShelf::rowFileName(9), "hiscore-10.kbr");
}

}  // namespace
