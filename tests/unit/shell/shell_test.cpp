// The shell's logic on the headless platform: keys, commands, the sound
// setting, the frame schedule, and the mode stack's transitions.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/dirty_grid.h"
#include "engine/sound_player.h"
#include "platform/headless/headless_services.h"
#include "play/play_globals.h"
#include "resources/game_window.h"
#include "resources/shell_resources.h"
#include "shell/application.h"
#include "shell/frame_loop.h"
#include "shell/mode_stack.h"
#include "shell/shell.h"
#include "shell/shell_globals.h"
#include "unit/support/temp_folder.h"

namespace {

// A file that cannot be opened gives an empty string, so a missing settings file shows up as a
// failed find in the caller.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ShellTest : public ::testing::Test {
 protected:
  // svc_ is null until this runs, so a test first writes any settings file, then calls start(),
  // then looks at svc_. The services must be installed before startShell(), which reads the
  // setting and sets the menu text through them.
  void start(const std::string& settingsPath = "") {
    svc_ = std::make_unique<HeadlessServices>(gameWindow(), settingsPath);
    svc_->setWindowProc(windowProc);
    installServices(svc_.get());
    startShell();
  }
  // The shell stops while its services are still installed. The global pointer is then cleared
  // before the fixture, which owns the services, destroys them.
  void TearDown() override {
    stopShell();
    installServices(nullptr);
  }
  void keyUp(int vk) { windowProc(Message{WM_KEYUP, static_cast<WParam>(vk), 0}); }
  void keyDown(int vk) { windowProc(Message{WM_KEYDOWN, static_cast<WParam>(vk), 0}); }

  std::string tempPath(const std::string& name) const { return folder_.file(name); }

  // Declared before svc_ and so destroyed after it: the folder outlives the services that were
  // given a path inside it.
  test_support::TempFolder folder_{"kembrik-shell-"};
  std::unique_ptr<HeadlessServices> svc_;
};

TEST_F(ShellTest, PauseKeysActOnKeyUpOnly) {
  start();
  for (int vk : {VK_PAUSE, VK_ESCAPE, int('P')}) {
    const int before = paused;
    keyDown(vk);
    keyDown(vk);  // auto-repeat
    EXPECT_EQ(paused, before) << "key " << vk;
    keyUp(vk);
    EXPECT_EQ(paused, before ? 0 : 1) << "key " << vk;
  }
  // Three toggles from an unpaused start (0, 1, 0, 1) leave the game paused, and a key with no
  // pause meaning must not change that.
  keyUp('Q');
  EXPECT_EQ(paused, 1);
}

TEST_F(ShellTest, F6ReleasedWhilePausedRunsThreeFrames) {
  start();
  keyUp('P');
  ASSERT_EQ(paused, 1);
  keyUp(VK_F6);
  EXPECT_EQ(paused, 0);
  EXPECT_EQ(stepFrames, 3);
}

TEST_F(ShellTest, SoundCommandTogglesAndWritesTheSetting) {
  const std::string path = tempPath("toggle.ini");
  start(path);
  EXPECT_EQ(soundPlayer.soundEnabled, 1);
  // The menu names what the command will do next, so its text is the opposite of the current
  // state.
  EXPECT_EQ(svc_->menuText(res::kCommandToggleSound), "Turn Sound Off");
  // No file existed before start(), so start-up itself has written the default.
  EXPECT_NE(slurp(path).find("KembrikSoundSetting=Y"), std::string::npos);

  windowProc(Message{WM_COMMAND, res::kCommandToggleSound, 0});
  EXPECT_EQ(soundPlayer.soundEnabled, 0);
  EXPECT_EQ(svc_->menuText(res::kCommandToggleSound), "Turn Sound On");
  EXPECT_NE(slurp(path).find("[Software\\PLX]\nKembrikSoundSetting=N"), std::string::npos);
}

TEST_F(ShellTest, AltQuestionMarkAndSlashOpenTheAboutBox) {
  start();
  EXPECT_TRUE(translateAccelerator(Message{WM_SYSCHAR, '?', 0}));
  EXPECT_TRUE(translateAccelerator(Message{WM_SYSCHAR, '/', 0}));
  EXPECT_FALSE(translateAccelerator(Message{WM_CHAR, '?', 0}));
  EXPECT_FALSE(translateAccelerator(Message{WM_SYSCHAR, 'x', 0}));
  // Two boxes for four messages: the refused ones opened nothing.
  EXPECT_EQ(svc_->aboutBoxes(), 2);
}

TEST_F(ShellTest, CloseDestroysTheWindowAndQuitsWithZero) {
  start();
  dispatchMessage(Message{WM_CLOSE, 0, 0});
  EXPECT_TRUE(svc_->windowDestroyed());
  EXPECT_TRUE(svc_->quitPosted());
  EXPECT_EQ(svc_->exitCode(), 0);
}

TEST_F(ShellTest, InactiveFlagFollowsActivation) {
  start();
  windowProc(Message{WM_ACTIVATE, WA_INACTIVE, 0});
  EXPECT_EQ(windowInactive, 1);
  windowProc(Message{WM_ACTIVATE, WA_ACTIVE, 0});
  EXPECT_EQ(windowInactive, 0);
}

// The stored value decides the start: "N" silent, missing or "Y..." on, anything else silent.
struct SettingCase {
  // Serves as both the file name and the test name's suffix, so it must be unique and hold only
  // characters GoogleTest allows in a name.
  const char* name;
  const char* fileText;  // null: no file
  int soundEnabled;
  const char* rewritten;
};

// ShellTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SoundSettingTest : public ShellTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SoundSettingTest, StartReadsAndRewritesTheValue) {
  const SettingCase& c = GetParam();
  const std::string path = tempPath(std::string(c.name) + ".ini");
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // start() reads it.
  if (c.fileText) std::ofstream(path) << c.fileText;
  start(path);
  EXPECT_EQ(soundPlayer.soundEnabled, c.soundEnabled);
  EXPECT_NE(slurp(path).find(std::string("KembrikSoundSetting=") + c.rewritten), std::string::npos)
      << slurp(path);
  EXPECT_EQ(svc_->menuText(res::kCommandToggleSound),
            c.soundEnabled ? "Turn Sound Off" : "Turn Sound On");
}

// A key under another section counts as missing, as does text with no sections, so both start with
// sound on. "maybe" is present but does not begin with Y, so it starts silent and is rewritten as
// N.
INSTANTIATE_TEST_SUITE_P(
    Values, SoundSettingTest,
    ::testing::Values(SettingCase{"NoFile", nullptr, 1, "Y"},
                      SettingCase{"Off", "[Software\\PLX]\nKembrikSoundSetting=N\n", 0, "N"},
                      SettingCase{"Yes", "[Software\\PLX]\nKembrikSoundSetting=Yes please\n", 1,
                                  "Y"},
                      SettingCase{"Other", "[Software\\PLX]\nKembrikSoundSetting=maybe\n", 0, "N"},
                      SettingCase{"OtherKey", "[Other]\nKembrikSoundSetting=N\n", 1, "Y"},
                      SettingCase{"Garbage", "garbage \x01\x02 without sections\n", 1, "Y"}),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.name); });

TEST(FrameScheduleTest, FramesStartNoSoonerThan34MsApart) {
  FrameSchedule s;
  // Before the first started() a frame is due at any clock, and asking does not start one, so 1000
  // is due as well.
  EXPECT_TRUE(s.due(0));
  EXPECT_TRUE(s.due(1000));
  s.started(1000);
  EXPECT_FALSE(s.due(1000));
  EXPECT_FALSE(s.due(1033));
  EXPECT_EQ(s.waitMs(1000), 34u);
  // 30 of the 34 ms have passed since the start at 1000, which leaves 4.
  EXPECT_EQ(s.waitMs(1030), 4u);
  EXPECT_TRUE(s.due(1034));
  EXPECT_EQ(s.waitMs(1034), 0u);
  // A frame that took longer is followed at once.
  EXPECT_TRUE(s.due(1200));
}

// The return value says whether the message was handled. The end argument changes only when the
// dialog should close, and then holds the id of the button that closed it.
TEST(AboutDialogProcTest, ClosesOnOkAndCancelOnly) {
  int end = 0;
  EXPECT_EQ(aboutDialogProc(Message{WM_INITDIALOG, 0, 0}, end), 1);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(aboutDialogProc(Message{WM_COMMAND, 7, 0}, end), 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(aboutDialogProc(Message{WM_COMMAND, IDCANCEL, 0}, end), 1);
  EXPECT_EQ(end, IDCANCEL);
  EXPECT_EQ(aboutDialogProc(Message{WM_COMMAND, IDOK, 0}, end), 1);
  EXPECT_EQ(end, IDOK);
  EXPECT_EQ(aboutDialogProc(Message{WM_KEYUP, VK_RETURN, 0}, end), 0);
}

}  // namespace
