// The recorder on the real shell (headless platform): a game is kept from
// its starting click to its return to the title, in its high-score row when
// it made one, and the recording played back reaches the same end.
#include "replay/game_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "enemies/enemy_ship.h"
#include "engine/random.h"
#include "platform/headless/headless_services.h"
#include "play/play_globals.h"
#include "play/primary_mode.h"
#include "replay/build_name.h"
#include "replay/game_snapshot.h"
#include "replay/recording_files.h"
#include "replay/replay_player.h"
#include "replay/rules_checksum.h"
#include "resources/game_window.h"
#include "shell/shell.h"
#include "shell/shell_globals.h"
#include "unit/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kStartClock = 777;
// A ship needs about 2400 frames to reach the sling; then 100 of game over.
constexpr int kLongestGame = 6000;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class RecorderTest : public testing::Test {
 protected:
  void SetUp() override { startGameShell(kStartClock); }
  void TearDown() override { stopGameShell(); }

  void startGameShell(std::uint32_t clock) {
    svc_ = std::make_unique<HeadlessServices>(gameWindow(), "");
    svc_->setWindowProc(windowProc);
    installServices(svc_.get());
    clock_ = clock;
    svc_->setClock(clock_);
    startShell();
    ASSERT_NE(playMode(), nullptr);
  }
  void stopGameShell() {
    if (!svc_) return;
    stopShell();
    installServices(nullptr);
    svc_.reset();
  }
  // The table the game starts with; scores in tens of points.
  void setTable(std::initializer_list<int> scores) {
    int r = 0;
    for (int s : scores) playMode()->highScores[r++] = HighScoreRow{"T", s, 1};
    playMode()->highScoreFile = path("hiscores.dat");
  }
  std::string path(const char* name) const { return folder_.file(name); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock_ += 34 + static_cast<std::uint32_t>(i % 3);  // a desktop's frames are not exact
      svc_->setClock(clock_);
      recorder_.runFrame(clock_);
    }
  }
  void send(std::uint32_t message, WParam w, LParam l) {
    recorder_.dispatch(Message{message, w, l});
  }
  void click(int x, int y) {
    send(WM_LBUTTONDOWN, 1, makeLParam(x, y));
    send(WM_LBUTTONUP, 0, makeLParam(x, y));
  }
  // Runs frames until the play mode is in that state; returns the frames run.
  int framesUntil(int state) {
    for (int n = 1; n <= kLongestGame; ++n) {
      frames(1);
      if (playMode()->state == state) return n;
    }
    ADD_FAILURE() << "the game never reached state " << state;
    return kLongestGame;
  }
  // A ball pulled down from the sling and let go: a shot that misses.
  void shoot() {
    send(WM_LBUTTONDOWN, 1, makeLParam(144, 400));
    frames(1);
    send(WM_MOUSEMOVE, 1, makeLParam(150, 480));
    frames(1);
    send(WM_LBUTTONUP, 0, makeLParam(150, 480));
  }
  // A game of one missed shot from the title to its initials, "AB" typed.
  void playAGameToItsInitials() {
    frames(3);
    send(WM_PAINT, 0, 0);
    click(100, 200);
    frames(30);
    shoot();
    framesUntil(PrimaryMode::ENTER_INITIALS);
    frames(4);
    for (int key : {int('A'), int('B'), VK_RETURN})
      send(WM_KEYUP, static_cast<WParam>(key), 0xC0000001);
  }
  Recording read(const char* name) {
    Recording r;
    std::string error;
    EXPECT_TRUE(readRecordingFile(path(name), r, error)) << error;
    return r;
  }

  test_support::TempFolder folder_{"kembrik-recorder-"};
  std::unique_ptr<HeadlessServices> svc_;
  std::uint32_t clock_ = 0;
  GameRecorder recorder_;
};

TEST_F(RecorderTest, GameOutsideTheTableIsTheLastGameOnly) {
  setTable({9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000, 500});
  const std::uint32_t state = randomState();
  const int seed = hullSeed;
  recorder_.startUp(clock_);
  frames(5);
  click(144, 300);  // before frame 6
  ASSERT_EQ(playMode()->state, PrimaryMode::PLAYING);
  const int played = framesUntil(PrimaryMode::TITLE);
  const RecordedResult end = currentResult();

  ASSERT_TRUE(fs::exists(path("last-game.kbr")));
  EXPECT_FALSE(fs::exists(path("hiscore-10.kbr")));
  const Recording r = read("last-game.kbr");
  EXPECT_EQ(r.buildName, buildName());
  EXPECT_EQ(r.rulesChecksum, rulesChecksum());
  EXPECT_EQ(r.startClock, kStartClock);
  EXPECT_EQ(r.randomState, state);
  EXPECT_EQ(r.hullSeed, seed);
  EXPECT_EQ(r.highScores[9].score, 500);
  EXPECT_EQ(r.gameStartFrame, 6u);
  EXPECT_EQ(r.frameCount(), 5u + static_cast<std::uint32_t>(played));
  EXPECT_EQ(r.frameClocks.back(), clock_);
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_EQ(r.messages[0], (RecordedMessage{6, WM_LBUTTONDOWN, 1, 0x012C0090}));
  EXPECT_EQ(r.claimed, end);
  EXPECT_EQ(r.claimed.state, PrimaryMode::TITLE);
  EXPECT_EQ(recorder_.gamesKept(), 1);
}

TEST_F(RecorderTest, TableGameTakesItsRowAndReplaysToItsEnd) {
  // A game of no points beats the negative rows: it goes in at row 7.
  setTable({6, 5, 4, 3, 2, 1, 0, -1, -2, -3});
  recorder_.startUp(clock_);
  playAGameToItsInitials();
  ASSERT_EQ(playMode()->state, PrimaryMode::TITLE);
  const RecordedResult end = currentResult();
  const std::uint32_t endState = randomState();
  const int endSeed = hullSeed;
  frames(3);  // the run goes on after the game

  EXPECT_FALSE(fs::exists(path("hiscore-07.kbr")));
  ASSERT_TRUE(fs::exists(path("hiscore-08.kbr")));
  EXPECT_EQ(slurp(path("hiscore-08.kbr")), slurp(path("last-game.kbr")));
  const Recording r = read("hiscore-08.kbr");
  EXPECT_EQ(r.claimed, end);
  EXPECT_EQ(r.claimed.shotsFired, 1);
  EXPECT_EQ(r.claimed.shotsMissed, 1);
  // The keys came after the last frame.
  ASSERT_GE(r.messages.size(), 3u);
  EXPECT_EQ(r.messages.back(),
            (RecordedMessage{r.frameCount() + 1, WM_KEYUP, VK_RETURN, 0xC0000001}));
  EXPECT_EQ(r.highScores[7].score, -1);

  // Played back on a game that starts from another clock and another table.
  const std::string table = slurp(path("hiscores.dat"));
  stopGameShell();
  startGameShell(kStartClock + 5000);
  ReplayPlayer player(r);
  player.restoreStartUp();
  for (std::uint32_t f = 1; f <= player.frameCount(); ++f) {
    svc_->setClock(player.clockOf(f));
    player.handOver(f);
    runFrame();
  }
  player.handOver(player.frameCount() + 1);
  EXPECT_TRUE(player.finished());
  EXPECT_EQ(currentResult(), r.claimed);
  EXPECT_EQ(randomState(), endState);
  EXPECT_EQ(hullSeed, endSeed);
  EXPECT_EQ(playMode()->highScores[7].score, end.score);
  // The replay kept its table to itself.
  EXPECT_EQ(slurp(path("hiscores.dat")), table);
}

// A table that cannot be saved keeps its rows' recordings where they were,
// and the player is told: a line and a message box. The game itself goes on
// with its row in memory.
TEST_F(RecorderTest, AFailedTableSaveMovesNoRecordingAndSaysSo) {
  setTable({6, 5, 4, 3, 2, 1, 0, -1, -2, -3});
  fs::create_directory(path("hiscores.dat"));  // a folder where the table should be
  std::ofstream(path("hiscore-08.kbr")) << "row 8's game";
  recorder_.startUp(clock_);
  playAGameToItsInitials();
  ASSERT_EQ(playMode()->state, PrimaryMode::TITLE);

  ASSERT_EQ(svc_->messageBoxes().size(), 1u);
  EXPECT_NE(svc_->messageBoxes()[0].find("cannot save the high scores in " + path("hiscores.dat")),
            std::string::npos)
      << svc_->messageBoxes()[0];
  EXPECT_EQ(slurp(path("hiscore-08.kbr")), "row 8's game");
  EXPECT_FALSE(fs::exists(path("hiscore-09.kbr")));
  EXPECT_FALSE(fs::exists(path("hiscore-new.kbr")));
  EXPECT_TRUE(fs::exists(path("last-game.kbr")));
  EXPECT_EQ(playMode()->highScores[7].score, currentResult().score);
}

TEST_F(RecorderTest, GameStillGoingAtTheEndIsKeptAsItStoodAfterTheLastFrame) {
  setTable({9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000, 500});
  recorder_.startUp(clock_);
  click(144, 300);
  frames(40);
  shoot();
  frames(60);
  const RecordedResult lastFrame = currentResult();
  send(WM_KEYUP, 'P', 0);  // after the last frame: not part of the game kept
  recorder_.shutDown();

  const Recording r = read("last-game.kbr");
  EXPECT_EQ(r.gameStartFrame, 1u);
  EXPECT_EQ(r.frameCount(), 102u);
  EXPECT_EQ(r.claimed, lastFrame);
  EXPECT_EQ(r.claimed.state, PrimaryMode::PLAYING);
  EXPECT_EQ(r.messages.back().message, static_cast<std::uint32_t>(WM_LBUTTONUP));
}

TEST_F(RecorderTest, RecordingFromAnotherBuildIsNotPlayed) {
  Recording r;
  captureStartUp(r, 0);
  std::string error;
  EXPECT_TRUE(playableHere(r, error)) << error;
  r.buildName = "kembrik rules 0 elsewhere";
  EXPECT_FALSE(playableHere(r, error));
  EXPECT_EQ(error, "was made by \"kembrik rules 0 elsewhere\"; this is \"" + buildName() + "\"");
  captureStartUp(r, 0);
  r.rulesChecksum ^= 1;
  EXPECT_FALSE(playableHere(r, error));
  EXPECT_NE(error.find("other rule tables"), std::string::npos) << error;
}

TEST(ResultDifference, NamesEveryFieldThatDiffers) {
  const RecordedResult claimed{100, 3, 10, 8, 2, 0};
  EXPECT_EQ(resultDifference(claimed, claimed), "");
  RecordedResult replayed = claimed;
  replayed.score = 90;
  replayed.shotHits = 7;
  EXPECT_EQ(resultDifference(replayed, claimed), "score 90 (claimed 100), shotHits 7 (claimed 8)");
}

}  // namespace
