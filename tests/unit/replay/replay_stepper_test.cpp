// The step of a watched recording on a fake watcher's clock, through the
// real headless game: the run before the recorded game goes by at once and
// in silence, and the game itself at the game's own pace from its first frame.
#include "replay/replay_stepper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/headless_game.h"
#include "replay/replay_player.h"
#include "unit/support/recorded_game.h"

namespace {

constexpr std::uint32_t kStartClock = 777;
constexpr int kTitleFrames = 300;  // before the click that starts the game
constexpr int kLongestGame = 6000;

// A recording whose game starts far in, as a session's second game does.
Recording lateStartingGame() {
  test_support::RecordedGame game(kStartClock);
  game.frames(kTitleFrames);
  game.playAGame(kLongestGame);
  Recording r;
  std::string error;
  EXPECT_TRUE(game.finish(r, error)) << error;
  return r;
}

// The watcher's clock is the test's; the game runs on the recorded one.
class FakeHost : public ReplayHost {
 public:
  FakeHost(HeadlessServices& services, const ReplayPlayer& player)
      : services_(services), player_(player) {}

  std::uint32_t paceClock() override { return wall; }
  std::uint32_t gameClock() override { return services_.timeGetTime(); }
  void beforeFrame(std::uint32_t frame) override { services_.setClock(player_.clockOf(frame)); }
  void setSilent(bool s) override { silent = s; }

  std::uint32_t wall = 50000;
  bool silent = true;

 private:
  HeadlessServices& services_;
  const ReplayPlayer& player_;
};

TEST(ReplayStepper, TheGamesFirstFramesComeAtTheGamesPaceAfterTheFastRunBeforeIt) {
  const Recording recording = lateStartingGame();
  ASSERT_GT(recording.gameStartFrame, static_cast<std::uint32_t>(kTitleFrames));
  HeadlessGame game(recording.startClock);
  ReplayPlayer player(recording);
  player.restoreStartUp();
  FakeHost host(game.services(), player);
  ReplayStepper stepper(host, player, host.wall);

  // The frames before the game each run at once, silent, though each takes
  // the watcher's clock some milliseconds.
  while (stepper.nextFrame() < recording.gameStartFrame) {
    ASSERT_TRUE(stepper.fastNow());
    EXPECT_TRUE(host.silent);
    EXPECT_EQ(stepper.step(), 0);
    host.wall += 5;
  }
  ASSERT_FALSE(stepper.fastNow());

  // From the game's first frame, one frame time apart on the watcher's
  // clock, with sound; never a run of frames back to back to catch up.
  constexpr int kFrames = 12;
  std::vector<std::uint32_t> ranAt;
  for (int i = 0; i < 10 * kFrames && static_cast<int>(ranAt.size()) < kFrames; ++i) {
    const std::uint32_t before = stepper.nextFrame();
    const std::int32_t wait = stepper.step();
    if (stepper.nextFrame() != before) ranAt.push_back(host.wall);
    if (wait > 0) host.wall += static_cast<std::uint32_t>(wait);
  }
  ASSERT_EQ(ranAt.size(), static_cast<std::size_t>(kFrames));
  EXPECT_FALSE(host.silent);
  for (int i = 1; i < kFrames; ++i)
    EXPECT_EQ(ranAt[i] - ranAt[0], static_cast<std::uint32_t>(34 * i)) << "game frame " << i;
}

}  // namespace
