// The step of a watched recording on a fake watcher's clock, through the
// real headless game: the run before the recorded game, and a stretch the
// inactive window passes over, go by at once (the run before in silence),
// and the game itself at the game's own pace from its first frame and from
// the first frame the window is active again.
#include "replay/replay_stepper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/headless_game.h"
#include "replay/replay_player.h"
#include "unit/support/recorded_game.h"

namespace {

constexpr std::uint32_t kStartClock = 777;
constexpr int kLongestGame = 6000;
constexpr std::uint32_t kFrameCostMs = 5;  // the watcher's time a frame takes to run
constexpr int kPacedFrames = 12;           // looked at after each fast run

Recording finished(test_support::RecordedGame& game) {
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

// What watching the recording to its end saw, stepped as a front end steps
// it: the watcher's clock moves on by what the stepper says to wait, and by
// kFrameCostMs for each frame stepped.
struct Watched {
  std::vector<std::uint32_t> at;  // the watcher's clock each frame was stepped at, from [1]
  std::vector<bool> silent;       // whether the sound was off as it was
  bool over = false;              // the stepper said so at the end
};

Watched watch(const Recording& recording) {
  HeadlessGame game(recording.startClock);
  ReplayPlayer player(recording);
  player.restoreStartUp();
  FakeHost host(game.services(), player);
  ReplayStepper stepper(host, player, host.wall);
  Watched w;
  w.at.push_back(0);
  w.silent.push_back(true);
  const std::uint32_t most = 4 * recording.frameCount() + 100;
  for (std::uint32_t i = 0;
       i < most && !stepper.over() && stepper.nextFrame() <= recording.frameCount(); ++i) {
    const std::uint32_t before = stepper.nextFrame();
    const bool silent = host.silent;
    const std::int32_t wait = stepper.step();
    if (stepper.nextFrame() != before) {
      w.at.push_back(host.wall);
      w.silent.push_back(silent && host.silent);
      host.wall += kFrameCostMs;
    }
    if (wait > 0) host.wall += static_cast<std::uint32_t>(wait);
  }
  w.over = stepper.over();
  return w;
}

// Frames [from, to) each stepped straight after the one before.
void expectAtOnce(const Watched& w, std::uint32_t from, std::uint32_t to) {
  for (std::uint32_t f = from + 1; f < to; ++f)
    EXPECT_EQ(w.at[f] - w.at[f - 1], kFrameCostMs) << "frame " << f;
}

// kPacedFrames from `from` one frame time apart, from the first of them:
// never a run of frames back to back to catch up.
void expectPacedFrom(const Watched& w, std::uint32_t from) {
  ASSERT_GE(w.at.size(), from + kPacedFrames);
  for (std::uint32_t i = 1; i < kPacedFrames; ++i)
    EXPECT_EQ(w.at[from + i] - w.at[from], 34 * i) << "frame " << from + i;
}

TEST(ReplayStepper, TheGamesFirstFramesComeAtTheGamesPaceAfterTheFastRunBeforeIt) {
  // The game starts far in, as a session's second game does.
  constexpr int kTitleFrames = 300;
  // Each game is done with before the next starts: one shell at a time.
  const Recording recording = [] {
    test_support::RecordedGame game(kStartClock);
    game.frames(kTitleFrames);
    game.playAGame(kLongestGame);
    return finished(game);
  }();
  const std::uint32_t start = recording.gameStartFrame;
  ASSERT_GT(start, static_cast<std::uint32_t>(kTitleFrames));

  const Watched w = watch(recording);
  ASSERT_EQ(w.at.size(), recording.frameCount() + 1);
  expectAtOnce(w, 1, start);
  for (std::uint32_t f = 1; f < start; ++f) EXPECT_TRUE(w.silent[f]) << "frame " << f;
  expectPacedFrom(w, start);
  EXPECT_FALSE(w.silent[start]);
}

TEST(ReplayStepper, FramesTheInactiveWindowPassesOverGoByAtOnceAndAnInactiveEndIsOver) {
  constexpr int kInactiveFrames = 100;
  const Recording recording = [] {
    test_support::RecordedGame game(kStartClock);
    game.frames(3);
    game.click(144, 300);
    game.frames(20);
    game.send(WM_ACTIVATE, WA_INACTIVE, 0);
    game.frames(kInactiveFrames);
    game.send(WM_ACTIVATE, WA_ACTIVE, 0);
    game.frames(2 * kPacedFrames);
    game.send(WM_ACTIVATE, WA_INACTIVE, 0);
    game.frames(3);
    return finished(game);
  }();
  std::vector<std::uint32_t> activations;
  for (const RecordedMessage& m : recording.messages)
    if (m.message == WM_ACTIVATE) activations.push_back(m.frame);
  ASSERT_EQ(activations.size(), 3u);
  const std::uint32_t inactive = activations[0], activeAgain = activations[1];

  const Watched w = watch(recording);
  ASSERT_EQ(w.at.size(), recording.frameCount() + 1);
  expectPacedFrom(w, recording.gameStartFrame);
  expectAtOnce(w, inactive, activeAgain + 1);
  expectPacedFrom(w, activeAgain);
  EXPECT_TRUE(w.over) << "the recording ends on an inactive window";
}

}  // namespace
