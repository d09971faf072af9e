#include "replay/watch_pace.h"

#include <gtest/gtest.h>

#include "platform/win_types.h"

namespace {

// Frames a watcher's pace runs in the first second after the key, with
// the replay going on at whatever it is due.
int framesInASecond(WatchPace& pace, std::uint32_t start) {
  int frames = 0;
  for (std::uint32_t now = start; now < start + 1000; ++now) {
    while (!pace.paused() && pace.untilDue(now) <= 0) {
      pace.ran();
      ++frames;
    }
  }
  return frames;
}

struct KeyCase {
  const char* name;
  int key;
  int frames;  // in the second after it, from the game's own pace
};

TEST(WatchPace, EachWatcherKeySetsThePaceOfTheFramesAfterIt) {
  const KeyCase cases[] = {
      {"P pauses", 'P', 0},
      {"Esc pauses", VK_ESCAPE, 0},
      {"Pause pauses", VK_PAUSE, 0},
      {"F6 steps three", VK_F6, 3},
      {"4 goes four times as fast", '4', 118},
  };
  for (const KeyCase& c : cases) {
    WatchPace pace;
    pace.restart(0);
    EXPECT_EQ(framesInASecond(pace, 0), 30) << "the game's pace";
    EXPECT_TRUE(pace.key(c.key, 1000)) << c.name;
    EXPECT_EQ(framesInASecond(pace, 1000), c.frames) << c.name;
  }
}

TEST(WatchPace, TheSameKeyAgainUndoesPauseAndSpeedAndOtherKeysAreNotTheWatchers) {
  WatchPace pace;
  pace.restart(0);
  EXPECT_TRUE(pace.key('P', 0));
  EXPECT_TRUE(pace.key('P', 0));
  EXPECT_FALSE(pace.paused());
  EXPECT_TRUE(pace.key('4', 0));
  EXPECT_TRUE(pace.key('4', 0));
  EXPECT_EQ(pace.speed(), 1u);
  EXPECT_EQ(framesInASecond(pace, 0), 30);
  EXPECT_FALSE(pace.key('Q', 1000));
  EXPECT_FALSE(pace.key(VK_RETURN, 1000));
}

}  // namespace
