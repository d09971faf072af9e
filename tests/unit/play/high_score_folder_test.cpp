// The table's folder: a save that fails moves nothing, a save merges into
// the table on disk, and a start removes what a killed save left of its own.
// (Kills at every rename, and two copies saving at once, are the scenario
// test test_table_kill.py.)
#include "play/high_score_folder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "unit/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Listing = std::map<std::string, std::string>;  // name -> contents ("<folder>", "-> target")

class TableFolder : public testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder_.file(name); }
  std::string table() const { return path("hiscores.dat"); }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }

  Listing listing() const {
    Listing out;
    for (const auto& e : fs::directory_iterator(folder_.path())) {
      const std::string name = e.path().filename().string();
      if (e.is_symlink()) {
        out[name] = "-> " + fs::read_symlink(e.path()).string();
      } else if (e.is_directory()) {
        out[name] = "<folder>";
      } else {
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        out[name] = s.str();
      }
    }
    return out;
  }

  // Rows 900, 800 ... 0 on disk, each with a file "game N" for row N.
  void fullTable() {
    for (int r = 0; r < kHighScoreRows; ++r) {
      start_[r] = HighScoreRow{{static_cast<char>('A' + r), 0, 0, 0}, 900 - 100 * r, 10 - r};
      write(HighScoreFolder::rowFileName(r), "game " + std::to_string(r + 1));
    }
    write("hiscores.dat", highScoreText(start_));
  }

  HighScoreFolder::Saved save(int score, std::string_view rowFile = "new game") {
    const HighScoreRow entry{{'N', 'E', 'W', 0}, score, 1};
    return HighScoreFolder(table()).save(start_, entry, rowFile);
  }

  test_support::TempFolder folder_{"kembrik-table-folder-"};
  HighScoreRow start_[kHighScoreRows] = {};
};

TEST_F(TableFolder, ANewRowTakesItsFileAndTheRowsBelowMoveDownWithTheirs) {
  fullTable();
  const HighScoreFolder::Saved saved = save(650);
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(saved.row, 3);
  const Listing after = listing();
  const char* expected[] = {"game 1", "game 2", "game 3", "new game", "game 4",
                            "game 5", "game 6", "game 7", "game 8",   "game 9"};
  for (int r = 0; r < kHighScoreRows; ++r) {
    EXPECT_EQ(after.at(HighScoreFolder::rowFileName(r)), expected[r]) << "row " << r + 1;
  }
  EXPECT_EQ(after.size(), 11u);  // the ten rows' files and the table, nothing left over
}

// A save that cannot write the table leaves every file as it was and says
// why, naming the table.
TEST_F(TableFolder, AFailedSaveMovesNothing) {
  const struct {
    const char* name;
    void (*spoil)(const fs::path& table);
  } cases[] = {
      {"a link to nothing",
       [](const fs::path& t) {
         fs::remove(t);
         fs::create_symlink("gone.dat", t);
       }},
      {"a folder",
       [](const fs::path& t) {
         fs::remove(t);
         fs::create_directory(t);
       }},
  };
  for (const auto& c : cases) {
    fullTable();
    c.spoil(table());
    const Listing before = listing();
    const HighScoreFolder::Saved saved = save(1000);
    EXPECT_FALSE(saved.ok) << c.name;
    EXPECT_EQ(saved.row, -1) << c.name;
    EXPECT_NE(saved.error.find(table()), std::string::npos) << c.name << ": " << saved.error;
    EXPECT_EQ(listing(), before) << c.name;
    fs::remove_all(folder_.path());
    fs::create_directory(folder_.path());
  }
}

// A disk that fills up: the process may write files no larger than a limit.
// Too small even for the table: nothing changes. Room for the table but not
// for the recording: the table is saved, the new row has no file, and the
// rows below still move with theirs.
TEST_F(TableFolder, AFullDiskLeavesTheTableAndItsFilesInStep) {
  const struct {
    rlim_t limit;
    bool saved;
  } cases[] = {{100, false}, {500, true}};
  const std::string recording(2000, 'R');
  for (const auto& c : cases) {
    fullTable();
    const Listing before = listing();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
      const rlimit limit{c.limit, c.limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::_exit(save(1000, recording).ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) == 0, c.saved) << "limit " << c.limit;
    Listing after = listing();
    if (!c.saved) {
      EXPECT_EQ(after, before) << "limit " << c.limit;
    } else {
      EXPECT_EQ(after.count("hiscore-01.kbr"), 0u);
      for (int r = 1; r < kHighScoreRows; ++r) {
        EXPECT_EQ(after[HighScoreFolder::rowFileName(r)], "game " + std::to_string(r));
      }
      EXPECT_EQ(after.size(), 10u);
    }
    fs::remove_all(folder_.path());
    fs::create_directory(folder_.path());
  }
}

// Two copies of the game read the same table at their start: the second to
// save inserts into what the first saved, not into its own old copy.
TEST_F(TableFolder, ASaveMergesIntoTheTableOnDisk) {
  fullTable();
  ASSERT_TRUE(save(850, "first game").ok);  // the first copy: start_ is now stale
  const HighScoreFolder::Saved second = save(450, "second game");
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(second.row, 6);  // below the first copy's row, which moved the rest down
  HighScoreRow onDisk[kHighScoreRows];
  ASSERT_EQ(readHighScoreRows(onDisk, table().c_str()), kHighScoreRows);
  const int scores[] = {900, 850, 800, 700, 600, 500, 450, 400, 300, 200};
  for (int r = 0; r < kHighScoreRows; ++r) EXPECT_EQ(onDisk[r].score, scores[r]) << r;
  EXPECT_EQ(listing().at("hiscore-02.kbr"), "first game");
  EXPECT_EQ(listing().at("hiscore-07.kbr"), "second game");
  EXPECT_EQ(listing().at("hiscore-08.kbr"), "game 6");
}

TEST_F(TableFolder, AStartRemovesWhatAKilledSaveLeftOfItsOwnOnly) {
  fullTable();
  const Listing kept = listing();
  // A killed save's temporaries and a new row's file whose plan never came.
  for (const char* name :
       {"hiscores.dat.tmp-Ab12Cd", "hiscore-04.kbr.tmp-xYz123", "hiscores.move.tmp-q1w2e3",
        "hiscore-new.kbr", "hiscore-02.kbr.moving", "last-game.kbr.tmp-Q9q9Q9"}) {
    write(name, "left over");
  }
  // Others' files, even with names like ours.
  write("settings.ini.tmp-abcdef", "someone else's");
  write("hiscores.dat.bak", "the player's");
  HighScoreFolder(table()).recover();
  Listing expected = kept;
  expected["settings.ini.tmp-abcdef"] = "someone else's";
  expected["hiscores.dat.bak"] = "the player's";
  EXPECT_EQ(listing(), expected);
}

TEST_F(TableFolder, FilesAreKnownByTheirContents) {
  write("a", std::string(100, 'x') + "one end");
  write("c", std::string(100, 'x') + "two end");
  write("d", std::string(101, 'x') + "one end");
  EXPECT_EQ(HighScoreFolder::fileIdentity(path("a")), HighScoreFolder::fileIdentity(path("a")));
  EXPECT_NE(HighScoreFolder::fileIdentity(path("a")), HighScoreFolder::fileIdentity(path("c")));
  EXPECT_NE(HighScoreFolder::fileIdentity(path("a")), HighScoreFolder::fileIdentity(path("d")));
  EXPECT_EQ(HighScoreFolder::fileIdentity(path("missing")), "");
}

}  // namespace
