// The play mode on the headless platform: start of a game, the frame rules,
// the schedule of spawns, the sling, scoring, the end of a game, the mouse
// drag, the initials entry and the accuracy shown in the HUD.
#include "play/primary_mode.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/armored_ship.h"
#include "enemies/standard_ship.h"
#include "engine/art_object.h"
#include "engine/dirty_grid.h"
#include "engine/sound_player.h"
#include "platform/headless/headless_services.h"
#include "platform/software/canvas/software_canvas.h"
#include "play/play_globals.h"
#include "resources/game_window.h"
#include "shell/shell_globals.h"
#include "shots/ball.h"

namespace {

// Fixture for the play mode on headless services. The play mode works on process-wide state
// (target and effect lists, sound player, pause and time-stop counters), so SetUp() puts that
// state in a known condition before building the mode and TearDown() clears up after it. Tests
// drive the mode through update(), handleMessage() and draw(), then read its fields and the shared
// lists.
class PlayModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The services come before the mode because its constructor already starts the title sound.
    installServices(&svc_);
    emptyList(targetList);
    emptyList(effectList);
    soundPlayer.soundEnabled = 1;
    soundPlayer.currentPriority = 0;
    soundPlayer.busyUntil = 0;
    timeStopCount = 0;
    timeWarpCount = 0;
    // The constructor clears both.
    paused = 1;
    stepFrames = 2;
    // mkdtemp writes the generated name over the X's, so the pattern has to be a writable array.
    // The folder is new, so no score file exists and the mode begins with the default table.
    char pattern[] = "/tmp/kembrik-play-XXXXXX";
    char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    dir_ = made;
    scoreFile_ = dir_ + "/hiscores.dat";
    mode_ = std::make_unique<PrimaryMode>(1, "PRIMARY_MODE", scoreFile_.c_str());
  }

  void TearDown() override {
    // The mode is destroyed while the services and both lists are still in place; the services are
    // uninstalled only after the lists have been emptied.
    mode_.reset();
    emptyList(targetList);
    emptyList(effectList);
    paused = 0;
    stepFrames = 0;
    timeStopCount = 0;
    installServices(nullptr);
    std::filesystem::remove_all(dir_);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) mode_->update(0);
  }

  // A game whose first two frames have run: the ball rests in the sling.
  Ball* startWithBallInSling() {
    mode_->startGame();
    frames(2);
    // A fatal ASSERT cannot be used in a function that returns a value, so a missing ball is only
    // recorded here and null is returned. Callers assert on the pointer before using it.
    EXPECT_NE(mode_->slingBall, nullptr);
    return mode_->slingBall;
  }

  // Filters by category alone, so objects marked dead but not yet removed are counted too. The
  // walk uses the list's own first()/next() position, so it must not be nested inside another walk
  // of the same list.
  static std::vector<GameObject*> objects(ObjectList& list, int category) {
    std::vector<GameObject*> out;
    for (NamedObject* n = list.first(); n; n = list.next()) {
      auto* obj = static_cast<GameObject*>(n);
      if (obj->category == category) out.push_back(obj);
    }
    return out;
  }

  LResult send(std::uint32_t message, int x, int y) {
    return mode_->handleMessage(Message{message, 0, makeLParam(x, y)});
  }
  // Sends a virtual-key code, which for letters is the same number as the capital ASCII letter;
  // that is why tests can pass 'A' directly.
  void keyUp(int vk) { mode_->handleMessage(Message{WM_KEYUP, static_cast<WParam>(vk), 0}); }

  // Looks through the batch that takeSounds() returns. Tests discard an earlier batch with a bare
  // takeSounds() first, so that a match comes from the step being checked.
  bool soundStarted(int id) {
    std::vector<int> s = svc_.takeSounds();
    return std::find(s.begin(), s.end(), id) != s.end();
  }

  // Members are destroyed in reverse order, so the mode goes before the path string whose c_str()
  // it was given, and the services go last.
  HeadlessServices svc_{gameWindow()};
  std::string dir_;
  std::string scoreFile_;
  std::unique_ptr<PrimaryMode> mode_;
};

TEST_F(PlayModeTest, ConstructionShowsTheTitleWithTheDefaultTable) {
  EXPECT_TRUE(soundStarted(SOUND_TITLE));
  EXPECT_EQ(mode_->id, 1);
  EXPECT_STREQ(mode_->name, "PRIMARY_MODE");
  EXPECT_EQ(mode_->state, PrimaryMode::TITLE);
  // -10000 in dragStartX means that no drag is under way; a release puts it back.
  EXPECT_EQ(mode_->dragStartX, -10000);
  EXPECT_EQ(paused, 0);
  EXPECT_EQ(stepFrames, 0);
  EXPECT_EQ(mode_->highScores[0].score, 1600);
  // Default levels run 12 - row, so row 9 has level 3.
  EXPECT_EQ(mode_->highScores[9].level, 3);
  ASSERT_NE(redPen, nullptr);
  EXPECT_EQ(mode_->enter(), 1);
  EXPECT_EQ(mode_->leave(), 0);
}

TEST_F(PlayModeTest, ClickOnTitleStartsAGameThatLoadsAPlainBallAtOnce) {
  targetList.append(new StandardShip(0));
  specialShotsLeft = 3;
  shotsFired = 12;
  sharpshooterPercent = 55;
  mode_->score = 77;
  mode_->handleMessage(Message{WM_LBUTTONDOWN, 0, makeLParam(50, 60)});
  EXPECT_TRUE(svc_.captured());
  EXPECT_EQ(mode_->state, PrimaryMode::PLAYING);
  EXPECT_EQ(mode_->dragStartX, -10000);  // the starting click is not a drag
  EXPECT_EQ(targetList.first(), nullptr);
  EXPECT_EQ(mode_->score, 0);
  EXPECT_EQ(shotsFired, 0);
  EXPECT_EQ(sharpshooterPercent, 0.0f);
  EXPECT_EQ(specialShotsLeft, 0);

  frames(1);
  std::vector<GameObject*> balls = objects(effectList, CAT_SHOT);
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_EQ(static_cast<Ball*>(balls[0])->shotType(), SHOT_PLAIN);
  // Loading a ball takes one off the count even when it is plain: the start of a game sets 0, and
  // the first load leaves -1.
  EXPECT_EQ(specialShotsLeft, -1);
  EXPECT_EQ(mode_->shipsSpawned, 1);
  EXPECT_EQ(mode_->level, 0);
}

TEST_F(PlayModeTest, PauseFreezesEverythingAndF6RunsThreeFrames) {
  mode_->startGame();
  frames(1);
  paused = 1;
  frames(5);
  // Frame 1 ran before the pause, and the five paused frames add nothing. The three stepped frames
  // below then bring both clocks to 1 + 3 = 4, where they stay because the third one sets paused
  // again.
  EXPECT_EQ(mode_->stateTimer, 1);
  EXPECT_EQ(mode_->waveClock, 1);

  paused = 0;  // what releasing F6 does
  stepFrames = 3;
  frames(2);
  EXPECT_EQ(paused, 0);
  frames(1);
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(stepFrames, 0);
  frames(4);
  EXPECT_EQ(mode_->stateTimer, 4);
  EXPECT_EQ(mode_->waveClock, 4);
}

// Runs `count` frames of a game, taking every target out right after the
// frame that spawned it, and returns the frames on which each category
// appeared. stopFrom..stopTo: frames run under a time stop.
std::vector<std::set<int>> spawnFrames(PrimaryMode& mode, int count, int stopFrom = 0,
                                       int stopTo = -1) {
  // Indexed directly by category, so CAT_EFFECT must be at least as high as the category of
  // anything in the target list; a higher one would write past the end.
  std::vector<std::set<int>> seen(CAT_EFFECT + 1);
  mode.startGame();
  for (int f = 1; f <= count; ++f) {
    // Set afresh before each update, so the stop covers exactly stopFrom to stopTo, both included.
    // The default range 0 to -1 is empty and gives no stop.
    timeStopCount = (f >= stopFrom && f <= stopTo) ? 1 : 0;
    mode.update(0);
    for (NamedObject* n = targetList.first(); n; n = targetList.next()) {
      auto* obj = static_cast<GameObject*>(n);
      // An object marked dead on an earlier frame may still be listed and must not be recorded a
      // second time.
      if (obj->dead) continue;
      seen[obj->category].insert(f);
      if (obj->category == CAT_SHIP) {
        EXPECT_EQ(obj->y, -15.0f);
        EXPECT_GE(obj->x, 10.0f);
        EXPECT_LT(obj->x, 278.0f);
      }
      if (obj->category == CAT_ARMORED_SHIP) {
        EXPECT_EQ(obj->y, -25.0f);
      }
      obj->dead = 1;
    }
  }
  timeStopCount = 0;
  return seen;
}

TEST_F(PlayModeTest, SpawnScheduleOfAGame) {
  std::vector<std::set<int>> seen = spawnFrames(*mode_, 1200);
  std::set<int> waves;
  // Waves come on frames 1, 76, 151 and so on up to 1126, which is 1 + 15 * 75. That makes the 16
  // ships expected below.
  for (int f = 1; f <= 1200; f += 75) waves.insert(f);
  EXPECT_EQ(seen[CAT_SHIP], waves);
  EXPECT_EQ(seen[CAT_POWERUP], std::set<int>{500});
  EXPECT_EQ(seen[CAT_ARMORED_SHIP], std::set<int>{1000});
  EXPECT_EQ(seen[CAT_SLIDEOUT], std::set<int>{1200});
  EXPECT_EQ(mode_->shipsSpawned, 16);
  EXPECT_EQ(mode_->armoredShipsSpawned, 1);
  EXPECT_EQ(mode_->state, PrimaryMode::PLAYING);
}

TEST_F(PlayModeTest, TimeStopSkipsWavesButNotCapsules) {
  std::vector<std::set<int>> seen = spawnFrames(*mode_, 1000, 70, 1000);
  EXPECT_EQ(seen[CAT_SHIP], std::set<int>{1});
  EXPECT_EQ(seen[CAT_POWERUP], std::set<int>{500});
  // The armored ship is due on frame 1000, the last frame of the stop, so it is skipped just as
  // the waves are.
  EXPECT_TRUE(seen[CAT_ARMORED_SHIP].empty());
  emptyList(targetList);

  // Waves that fell due during the stop do not come later.
  seen = spawnFrames(*mode_, 300, 70, 160);
  // The stop swallows the waves of frames 76 and 151. The schedule is not shifted by it: the next
  // wave is still on 226, and the one after, 301, lies beyond the run.
  EXPECT_EQ(seen[CAT_SHIP], (std::set<int>{1, 226}));
}

TEST_F(PlayModeTest, SlingReloadsAndUpgradesAWaitingBall) {
  Ball* ball = startWithBallInSling();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->shotType(), SHOT_PLAIN);

  // Special shots won while a plain ball waits: it becomes one at once.
  specialShotType = SHOT_NUKE;
  specialShotsLeft = 5;
  frames(1);
  // The waiting ball itself is converted, not replaced, and the conversion uses up one special
  // shot: 5 becomes 4.
  EXPECT_EQ(ball->shotType(), SHOT_NUKE);
  EXPECT_EQ(specialShotsLeft, 4);

  // With the sling empty and the timer run out, the next ball is special.
  specialShotType = SHOT_FRAG;
  ball->dead = 1;
  frames(1);
  std::vector<GameObject*> balls = objects(effectList, CAT_SHOT);
  // Since objects() counts dead balls too, a size of one shows that the old ball was removed and
  // its successor loaded within the same frame. From here on the ball is reached through the list,
  // not through the old pointer.
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_EQ(static_cast<Ball*>(balls[0])->shotType(), SHOT_FRAG);
  EXPECT_EQ(specialShotsLeft, 3);

  // After a release the next ball comes 20 frames later.
  frames(1);
  // Set by hand to the value a mouse release gives. The sling then stays empty for 19 frames and
  // is filled on the 20th.
  mode_->reloadTimer = 20;
  balls[0]->dead = 1;
  specialShotsLeft = 0;
  for (int f = 1; f < 20; ++f) {
    frames(1);
    ASSERT_TRUE(objects(effectList, CAT_SHOT).empty()) << "frame " << f;
  }
  frames(1);
  balls = objects(effectList, CAT_SHOT);
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_EQ(static_cast<Ball*>(balls[0])->shotType(),
            SHOT_PLAIN);  // the last special shot was spent
  EXPECT_EQ(specialShotsLeft, -1);
}

TEST(Scoring, MultiplierFollowsAccuracy) {
  const struct {
    float percent;
    int multiplier;
  } cases[] = {{-30, 1}, {0, 1},  {24.9f, 1}, {25, 2},  {49.99f, 2},
               {50, 3},  {75, 4}, {99.9f, 4}, {100, 5}, {250, 5}};
  for (const auto& c : cases) EXPECT_EQ(accuracyMultiplier(c.percent), c.multiplier) << c.percent;

  // The arguments are hits, misses and shots fired, and misses count against hits: (1 - 4) / 10 is
  // -30 percent. Hits may outnumber shots, so the result can exceed 100.
  EXPECT_FLOAT_EQ(accuracyPercent(9, 0, 10), 90.0f);
  EXPECT_FLOAT_EQ(accuracyPercent(12, 0, 10), 120.0f);
  EXPECT_FLOAT_EQ(accuracyPercent(1, 4, 10), -30.0f);
  EXPECT_FLOAT_EQ(accuracyPercent(8, 2, 12), 50.0f);
}

TEST_F(PlayModeTest, DeadShipsScoreLevelTimesMultiplier) {
  mode_->startGame();
  frames(1);
  int before = mode_->score;
  auto* ship = new StandardShip(3);
  ship->y = 100;
  ship->dead = 1;
  targetList.append(ship);
  auto* armored = new ArmoredShip(0);
  armored->y = 100;
  armored->dead = 1;
  targetList.append(armored);
  // Set directly because no frame is drawn here, and it is draw() that computes the accuracy. 80
  // percent gives multiplier 4, so the level 3 ship is worth 4 * (3 + 1) = 16; the dead armored
  // ship adds nothing.
  sharpshooterPercent = 80;
  frames(1);
  EXPECT_EQ(mode_->score, before + 4 * (3 + 1));
  EXPECT_EQ(objects(targetList, CAT_ARMORED_SHIP).size(), 0u);
}

TEST_F(PlayModeTest, HudComputesAccuracyFromTheTenthShot) {
  SoftwareCanvas canvas(288, 576);
  mode_->startGame();
  shotHits = 9;
  shotsMissed = 0;
  shotsFired = 9;
  mode_->draw(canvas);
  // Nine hits from nine shots would be 100 percent, but below ten shots the value is left at 0.
  EXPECT_EQ(sharpshooterPercent, 0.0f);

  const struct {
    int hits, missed, fired;
    float percent;
  } cases[] = {{9, 0, 10, 90.0f}, {12, 0, 10, 120.0f}, {1, 4, 10, -30.0f}};
  for (const auto& c : cases) {
    shotHits = c.hits;
    shotsMissed = c.missed;
    shotsFired = c.fired;
    mode_->draw(canvas);
    EXPECT_FLOAT_EQ(sharpshooterPercent, c.percent);
  }

  // Only the play HUD computes it.
  mode_->state = PrimaryMode::GAME_OVER;
  // With 4 misses and 10 shots still set, computing again would give 60 percent; the -30 of the
  // last case shows that this draw left the value alone.
  shotHits = 10;
  mode_->draw(canvas);
  EXPECT_FLOAT_EQ(sharpshooterPercent, -30.0f);
}

TEST_F(PlayModeTest, HudDrawsTheAccuracyLineOnlyFromTheTenthShot) {
  auto font = svc_.createFont("Arial", 16);
  fontArial16 = font.get();
  SoftwareCanvas canvas(288, 576);
  mode_->startGame();
  auto litInAccuracyLine = [&] {
    // Starting from black, any lit pixel counted in rows 476 to 495 was put there by this draw.
    canvas.fill(0);
    mode_->draw(canvas);
    int lit = 0;
    for (int y = 476; y < 496; ++y)
      for (int x = 0; x < 288; ++x) lit += canvas.pixel(x, y) != 0;
    return lit;
  };
  shotsFired = 9;
  shotHits = 9;
  int without = litInAccuracyLine();
  shotsFired = 10;
  int with = litInAccuracyLine();
  // The global only borrows the font, which dies with this test, so it is cleared before the local
  // goes out of scope.
  fontArial16 = nullptr;
  EXPECT_EQ(without, 0);
  EXPECT_GT(with, 50);
}

TEST_F(PlayModeTest, MissingOrEmptyBackgroundClearsWhatLastFrameDrew) {
  std::vector<DibImage> noPixels(1);  // never loaded: 0 x 0
  ArtObject empty(0, std::move(noPixels), "empty.bmp");
  SoftwareCanvas canvas(288, 576);
  // The cast gives both list entries one type; a bare nullptr beside an ArtObject pointer would
  // not compile here.
  for (ArtObject* art : {static_cast<ArtObject*>(nullptr), &empty}) {
    mode_->background = art;
    canvas.fill(0xFF0000);
    for (int i = 0; i < 3; ++i) dirtyGrid.rotate();  // a clean grid
    dirtyGrid.markRect(32, 64, 40, 70);
    dirtyGrid.rotate();                     // last frame's marks are what the background restores
    mode_->state = PrimaryMode::GAME_OVER;  // no text near the mark
    mode_->draw(canvas);
    EXPECT_EQ(canvas.pixel(35, 66), rgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(200, 500), rgb(255, 0, 0));  // untouched outside the marks
  }
}

TEST_F(PlayModeTest, ShipAtTheSlingEndsOnlyAGameInPlay) {
  // On the title a ship at the line changes nothing.
  timeStopCount = 1;  // ships stand still
  auto* idle = new StandardShip(0);
  idle->y = 500;
  targetList.append(idle);
  frames(1);
  EXPECT_EQ(mode_->state, PrimaryMode::TITLE);
  EXPECT_TRUE(objects(effectList, CAT_EFFECT).empty());

  mode_->startGame();
  timeStopCount = 1;
  auto* above = new StandardShip(0);
  // The largest float below the sling line at 460.8. Together with the exact value used further
  // down, it pins the rule to "at or past the line".
  above->y = std::nextafter(0.8f * 576.0f, 0.0f);
  targetList.append(above);
  frames(1);
  EXPECT_EQ(mode_->state, PrimaryMode::PLAYING);

  svc_.takeSounds();
  above->y = 0.8f * 576.0f;
  above->dead = 1;  // a dead ship still ends the game, and still scores
  frames(1);
  EXPECT_EQ(mode_->state, PrimaryMode::GAME_OVER);
  EXPECT_EQ(mode_->stateTimer, 0);
  EXPECT_TRUE(soundStarted(SOUND_GAME_OVER));
  // A level 0 ship at multiplier 1 is worth one point, far below the lowest default row of 250, so
  // the game returns to the title without asking for initials.
  EXPECT_EQ(mode_->score, 1);
  EXPECT_EQ(mode_->newHighScore, 0);
  std::vector<GameObject*> zaps = objects(effectList, CAT_EFFECT);
  ASSERT_EQ(zaps.size(), 1u);
  EXPECT_EQ(zaps[0]->y, 0.8f * 576.0f);

  // Game over lasts 101 frames: the state still holds after 100 and changes on the next.
  frames(100);
  EXPECT_EQ(mode_->state, PrimaryMode::GAME_OVER);
  svc_.takeSounds();
  frames(1);
  EXPECT_EQ(mode_->state, PrimaryMode::TITLE);
  EXPECT_EQ(targetList.first(), nullptr);
  EXPECT_EQ(effectList.first(), nullptr);
  EXPECT_TRUE(soundStarted(SOUND_TITLE));
}

TEST_F(PlayModeTest, HighScoreLeadsToInitialsEntry) {
  mode_->startGame();
  frames(1);
  timeStopCount = 1;
  // The lowest default row is 1600 - 9 * 150 = 250, and a score equal to it would not enter. The
  // ship below is alive, so it adds no points when it ends the game.
  mode_->score = 251;  // one above the lowest default row
  auto* ship = new StandardShip(0);
  ship->y = 470;
  targetList.append(ship);
  frames(1);
  EXPECT_EQ(mode_->newHighScore, 1);
  // Leftovers from an earlier entry, which must be gone once the new entry begins.
  std::snprintf(mode_->initials, sizeof mode_->initials, "XY");
  svc_.takeSounds();
  frames(101);
  EXPECT_EQ(mode_->state, PrimaryMode::ENTER_INITIALS);
  EXPECT_EQ(mode_->stateTimer, 0);
  EXPECT_STREQ(mode_->initials, "");
  EXPECT_TRUE(soundStarted(SOUND_HIGH_SCORE));
  EXPECT_EQ(targetList.first(), nullptr);
}

TEST_F(PlayModeTest, InitialsEntry) {
  keyUp('A');  // not in ENTER_INITIALS: ignored
  EXPECT_STREQ(mode_->initials, "");

  mode_->state = PrimaryMode::ENTER_INITIALS;
  mode_->score = 2000;
  mode_->level = 7;
  for (int k : {'A', 'B', 'C', 'D'}) keyUp(k);
  // Three letters is the limit; the fourth key is dropped.
  EXPECT_STREQ(mode_->initials, "ABC");
  keyUp(VK_BACK);
  EXPECT_STREQ(mode_->initials, "AB");
  svc_.takeSounds();
  keyUp(VK_RETURN);
  EXPECT_EQ(mode_->state, PrimaryMode::TITLE);
  EXPECT_TRUE(soundStarted(SOUND_TITLE));
  EXPECT_STREQ(mode_->highScores[0].initials, "AB");
  EXPECT_EQ(mode_->highScores[0].score, 2000);
  EXPECT_EQ(mode_->highScores[0].level, 7);
  EXPECT_EQ(mode_->highScores[1].score, 1600);
  std::ifstream in(scoreFile_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Twelve bytes reach up to the CR after the level, one short of its LF.
  EXPECT_EQ(text.str().substr(0, 12), "AB\r\n2000\r\n7\r");

  // Enter with nothing typed stores "-"; other keys append their code.
  mode_->state = PrimaryMode::ENTER_INITIALS;
  mode_->initials[0] = 0;
  keyUp(VK_BACK);  // nothing to remove
  keyUp(VK_RETURN);
  // The score is still 2000, equal to the row just entered, and an equal score goes below the
  // existing one, hence row 1.
  EXPECT_STREQ(mode_->highScores[1].initials, "-");

  mode_->state = PrimaryMode::ENTER_INITIALS;
  mode_->initials[0] = 0;
  keyUp(VK_SHIFT);
  keyUp(VK_F6);
  // VK_SHIFT is 0x10 and VK_F6 is 0x75, the code of a lowercase u. Codes are stored as they come,
  // without checking for printable letters.
  EXPECT_STREQ(mode_->initials, "\x10u");
}

TEST_F(PlayModeTest, DragMovesTheBallInTheSlingAndReleaseLetsItGo) {
  Ball* ball = startWithBallInSling();
  ASSERT_NE(ball, nullptr);
  send(WM_LBUTTONDOWN, 100, 400);
  EXPECT_TRUE(svc_.captured());
  EXPECT_EQ(mode_->dragStartX, 100);
  EXPECT_EQ(mode_->dragStartY, 400);

  // The ball rests at x 144, y 460.8 and moves by the distance from the press point (100, 400).
  // For the first row that is 144 + 10 = 154 and 460.8 - 100 = 360.8.
  const struct {
    int x, y;
    float ballX, ballY;
  } moves[] = {
      {110, 300, 154, 360.8f},          // by the offset from the press point
      {100, 100, 144, 300},             // never above y = 300
      {100, 450, 144, 510.8f},          // back down from the same press point
      {-100, 400, -56, 0.8f * 576.0f},  // left of the window: negative
      {100, 32001, 144, 300},           // above 32000 is negative, so above the limit
      {100, 32000, 144, 32000 - 400 + 0.8f * 576.0f},
  };
  for (const auto& m : moves) {
    send(WM_MOUSEMOVE, m.x, m.y);
    EXPECT_EQ(ball->x, m.ballX) << m.x << "," << m.y;
    EXPECT_FLOAT_EQ(ball->y, m.ballY) << m.x << "," << m.y;
  }

  // A speed left on the ball, so that the zero checked after the release is the release's doing.
  ball->vx = 3;
  send(WM_LBUTTONUP, 100, 32000);
  EXPECT_EQ(ball->launched, 1);
  EXPECT_EQ(ball->vx, 0.0f);
  EXPECT_EQ(ball->vy, 0.0f);
  EXPECT_EQ(mode_->reloadTimer, 20);
  EXPECT_EQ(mode_->dragStartX, -10000);
  EXPECT_FALSE(svc_.captured());

  // A launched ball no longer follows the mouse.
  send(WM_LBUTTONDOWN, 100, 400);
  // No frame runs between here and the check, so a change in y could only come from the mouse
  // messages.
  float y = ball->y;
  send(WM_MOUSEMOVE, 120, 420);
  EXPECT_EQ(ball->y, y);
  send(WM_LBUTTONUP, 120, 420);

  // A release with no ball in the sling leaves the timer alone.
  mode_->slingBall = nullptr;
  // Any value other than 20 would do, since 20 is what a real release writes.
  mode_->reloadTimer = 7;
  send(WM_LBUTTONDOWN, 10, 10);
  send(WM_LBUTTONUP, 10, 10);
  EXPECT_EQ(mode_->reloadTimer, 7);
  EXPECT_EQ(mode_->dragStartX, -10000);
}

}  // namespace
