// The frame loop on the real shell (headless platform): frames on the 34 ms
// schedule, none while the window is inactive, whatever asks for them, and
// the recorder holding exactly the frames that ran.
#include "shell/frame_loop.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/headless_services.h"
#include "play/primary_mode.h"
#include "replay/game_recorder.h"
#include "replay/game_snapshot.h"
#include "replay/replay_file.h"
#include "resources/game_window.h"
#include "shell/shell.h"
#include "unit/support/temp_folder.h"

namespace {

constexpr std::uint32_t kStart = 5000;

class FrameLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    svc_ = std::make_unique<HeadlessServices>(gameWindow(), "");
    svc_->setWindowProc(windowProc);
    installServices(svc_.get());
    svc_->setClock(kStart);
    startShell();
    ASSERT_NE(playMode(), nullptr);
    playMode()->highScoreFile = folder_.file("hiscores.dat");
  }
  void TearDown() override {
    stopShell();
    installServices(nullptr);
  }
  // The title counts its frames.
  int framesRun() const { return playMode()->stateTimer; }

  void activate(FrameLoop& loop, bool active) {
    loop.dispatch(Message{WM_ACTIVATE, static_cast<WParam>(active ? WA_ACTIVE : WA_INACTIVE), 0});
  }

  test_support::TempFolder folder_{"kembrik-frame-loop-"};
  std::unique_ptr<HeadlessServices> svc_;
};

// One step: the window made active or inactive first (or left), then at
// `now` what the loop says and whether a frame asked for runs.
struct Step {
  int activate;  // 1 active, 0 inactive, -1 no message
  std::uint32_t now;
  bool due;
  int waitMs;
  bool runs;
};

TEST_F(FrameLoopTest, FramesKeepTheScheduleAndNoneRunsWhileTheWindowIsInactive) {
  const Step steps[] = {
      {-1, kStart + 34, true, 0, true},     {-1, kStart + 40, false, 28, false},
      {-1, kStart + 68, true, 0, true},     {0, kStart + 102, false, -1, false},
      {-1, kStart + 400, false, -1, false}, {1, kStart + 401, true, 0, true},
      {-1, kStart + 420, false, 15, false},
  };
  FrameLoop loop;
  int ran = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.now - kStart);
    if (s.activate >= 0) activate(loop, s.activate == 1);
    EXPECT_EQ(loop.due(s.now), s.due);
    EXPECT_EQ(loop.waitMs(s.now), s.waitMs);
    // The front end asks only when due; the rule holds even if it asks anyway.
    if (s.due || s.activate == 0) {
      EXPECT_EQ(loop.runFrame(s.now), s.runs);
      if (s.runs) ++ran;
    }
    EXPECT_EQ(framesRun(), ran);
  }
  EXPECT_EQ(ran, 3);
}

TEST_F(FrameLoopTest, TheRecordingHoldsTheFramesThatRanAndEveryMessage) {
  GameRecorder recorder;
  recorder.startUp(kStart);
  FrameLoop loop(&recorder);
  std::uint32_t clock = kStart;
  auto frame = [&] {
    clock += FrameSchedule::kFrameMs;
    svc_->setClock(clock);
    return loop.runFrame(clock);
  };
  ASSERT_TRUE(frame());
  loop.dispatch(Message{WM_LBUTTONDOWN, 1, makeLParam(144, 300)});
  loop.dispatch(Message{WM_LBUTTONUP, 0, makeLParam(144, 300)});
  ASSERT_EQ(playMode()->state, PrimaryMode::PLAYING);
  ASSERT_TRUE(frame());
  activate(loop, false);
  EXPECT_FALSE(frame());
  EXPECT_FALSE(frame());
  activate(loop, true);
  ASSERT_TRUE(frame());
  recorder.shutDown();  // the game still going is kept

  Recording r;
  std::string error;
  const std::vector<std::uint8_t>& bytes = recorder.lastGameBytes();
  ASSERT_TRUE(decodeRecording(bytes.data(), bytes.size(), r, error)) << error;
  EXPECT_EQ(r.frameClocks, (std::vector<std::uint32_t>{kStart + 34, kStart + 68, kStart + 170}));
  EXPECT_EQ(r.gameStartFrame, 2u);
  ASSERT_EQ(r.messages.size(), 4u);
  EXPECT_EQ(r.messages[2], (RecordedMessage{3, WM_ACTIVATE, WA_INACTIVE, 0}));
  EXPECT_EQ(r.messages[3], (RecordedMessage{3, WM_ACTIVATE, WA_ACTIVE, 0}));
}

}  // namespace
