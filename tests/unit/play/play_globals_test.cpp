// The resets a second game in one process starts with give the values the
// process itself started with, taken here before main, before any test or
// game could move them.
#include "play/play_globals.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/sound_player.h"
#include "shell/shell_globals.h"

namespace {

struct GlobalsAtStart {
  int windowInactive = ::windowInactive;
  int paused = ::paused;
  int stepFrames = ::stepFrames;
  int timeStopCount = ::timeStopCount;
  int timeWarpCount = ::timeWarpCount;
  int shotsFired = ::shotsFired;
  int shotsMissed = ::shotsMissed;
  int shotHits = ::shotHits;
  int specialShotsLeft = ::specialShotsLeft;
  int specialShotType = ::specialShotType;
  float sharpshooterPercent = ::sharpshooterPercent;
  int soundPriority = soundPlayer.currentPriority;
  std::uint32_t soundBusyUntil = soundPlayer.busyUntil;
  int soundEnabled = soundPlayer.soundEnabled;
};
// Read during static initialisation: the globals are constant-initialised,
// so they already hold their starting values.
const GlobalsAtStart kAtStart;

TEST(GameGlobals, TheResetsGiveTheValuesAProcessStartsWith) {
  // A game played partway, with every counter away from its start.
  windowInactive = 1;
  paused = 1;
  stepFrames = 3;
  timeStopCount = 40;
  timeWarpCount = 50;
  shotsFired = 12;
  shotsMissed = 5;
  shotHits = 7;
  specialShotsLeft = 2;
  specialShotType = 3;
  sharpshooterPercent = 58.5f;
  soundPlayer.currentPriority = 9;
  soundPlayer.busyUntil = 123456;
  soundPlayer.soundEnabled = 0;

  resetShellFlags();
  resetPlayGlobals();
  soundPlayer.reset();

  EXPECT_EQ(windowInactive, kAtStart.windowInactive);
  EXPECT_EQ(paused, kAtStart.paused);
  EXPECT_EQ(stepFrames, kAtStart.stepFrames);
  EXPECT_EQ(timeStopCount, kAtStart.timeStopCount);
  EXPECT_EQ(timeWarpCount, kAtStart.timeWarpCount);
  EXPECT_EQ(shotsFired, kAtStart.shotsFired);
  EXPECT_EQ(shotsMissed, kAtStart.shotsMissed);
  EXPECT_EQ(shotHits, kAtStart.shotHits);
  EXPECT_EQ(specialShotsLeft, kAtStart.specialShotsLeft);
  EXPECT_EQ(specialShotType, kAtStart.specialShotType);
  EXPECT_EQ(sharpshooterPercent, kAtStart.sharpshooterPercent);
  EXPECT_EQ(soundPlayer.currentPriority, kAtStart.soundPriority);
  EXPECT_EQ(soundPlayer.busyUntil, kAtStart.soundBusyUntil);
  EXPECT_EQ(soundPlayer.soundEnabled, kAtStart.soundEnabled);
  // Not a game's start: no special shots at all until the first game.
  EXPECT_EQ(specialShotsLeft, -1);
}

}  // namespace
