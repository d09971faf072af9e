/*
 * Starts and stops the shell and routes its input. A message is first tried as an accelerator,
 * then goes to the current mode, whose transition is applied at once, and last to the shell's own
 * switch, which runs whatever the mode returned. Frames take a separate path through the
 * application and end with the same transition step.
 */
#include "shell/shell.h"

#include <memory>

#include "engine/dirty_grid.h"
#include "engine/random.h"
#include "engine/sound_player.h"
#include "platform/services.h"
#include "play/play_globals.h"
#include "resources/shell_resources.h"
#include "shell/application.h"
#include "shell/mode_stack.h"
#include "shell/shell_globals.h"

namespace {

constexpr const char* kSoundValue = "KembrikSoundSetting";

struct Fonts {
  std::unique_ptr<Font> arial16, verdana10, verdana30;
};
Fonts fonts;

// Reached on key release, so a held key that repeats its key-down messages toggles the pause just
// once.
LResult handleKeyUp(int key) {
  switch (key) {
    case VK_PAUSE:
    case VK_ESCAPE:
    case 'P':
      if (application) application->togglePause();
      break;
    case VK_F6:
      stepFrames = 3;
      paused = 0;
      break;
    default:
      break;
  }
  return 0;
}

// Returns whether the command was one of the shell's.
bool handleCommand(int command) {
  switch (command) {
    case res::kCommandAbout:
      services().showAboutBox();
      return true;
    case res::kCommandToggleSound:
      soundPlayer.soundEnabled = soundPlayer.soundEnabled ? 0 : 1;
      updateSoundSetting();
      return true;
    default:
      return false;
  }
}

}  // namespace

void updateSoundSetting() {
  const bool on = soundPlayer.soundEnabled != 0;
  services().writeRegistryString(kSettingsKey, kSoundValue, on ? "Y" : "N");
  services().setMenuItemText(res::kCommandToggleSound, on ? "Turn Sound Off" : "Turn Sound On");
}

void startShell() {
  seedRandom(services().timeGetTime());
  fonts.arial16 = services().createFont("Arial", 16);
  fonts.verdana10 = services().createFont("Verdana", 10);
  fonts.verdana30 = services().createFont("Verdana", 30);
  fontArial16 = fonts.arial16.get();
  fontVerdana10 = fonts.verdana10.get();
  fontVerdana30 = fonts.verdana30.get();

  char value[1024] = {};
  // With no stored setting the sound is on. Otherwise only a leading capital Y means on: a stored
  // "yes" gives off, and the update below then rewrites it as "N".
  if (!services().readRegistryString(kSettingsKey, kSoundValue, value)) {
    soundPlayer.soundEnabled = 1;
  } else {
    soundPlayer.soundEnabled = value[0] == 'Y' ? 1 : 0;
  }
  updateSoundSetting();

  // Made last because its constructor already enters the first mode, which may then rely on the
  // fonts and the sound setting.
  application = new Application();
}

void stopShell() {
  // The shared pointers only borrow the fonts, so they are cleared before their owner lets go. The
  // application's destructor still calls leave() on the top mode, which therefore must not use a
  // font.
  fontArial16 = fontVerdana10 = fontVerdana30 = nullptr;
  fonts = Fonts{};
  delete application;
  application = nullptr;
}

LResult windowProc(const Message& msg) {
  if (currentMode) {
    currentMode->handleMessage(msg);
    // Checked again because applyTransition() reads currentMode without a test of its own, and the
    // handler just called may have changed it.
    if (currentMode) applyTransition();
  }
  switch (msg.message) {
    case WM_DESTROY:
      services().postQuitMessage(0);
      return 0;
    case WM_ACTIVATE:
      windowInactive = loWord(msg.wParam) == WA_INACTIVE ? 1 : 0;
      if (windowInactive && application) application->paintPauseNotice();
      return 0;
    case WM_PAINT:
      services().beginPaint();
      // Nothing is drawn here: marking the whole screen makes the next frame copy all of it to the
      // window.
      dirtyGrid.markScreen();
      services().endPaint();
      return 0;
    case WM_KEYDOWN:
      return 0;
    case WM_KEYUP:
      return handleKeyUp(static_cast<int>(msg.wParam));
    case WM_COMMAND:
      if (handleCommand(loWord(msg.wParam))) return 0;
      return services().defWindowProc(msg);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return 0;
    default:
      return services().defWindowProc(msg);
  }
}

bool translateAccelerator(const Message& msg) {
  if (msg.message != WM_SYSCHAR) return false;
  for (const res::Accelerator& a : res::kAccelerators) {
    if (static_cast<int>(msg.wParam) == a.character) {
      // Sent through the window procedure rather than to handleCommand(), so the current mode sees
      // the command too.
      windowProc(Message{WM_COMMAND, static_cast<WParam>(a.command), 0});
      return true;
    }
  }
  return false;
}

LResult dispatchMessage(const Message& msg) {
  if (translateAccelerator(msg)) return 0;
  return windowProc(msg);
}

void runFrame() {
  if (!application) return;
  application->paint();
  if (currentMode) applyTransition();
}

LResult aboutDialogProc(const Message& msg, int& endDialog) {
  if (msg.message == WM_INITDIALOG) return 1;
  if (msg.message == WM_COMMAND) {
    const int id = loWord(msg.wParam);
    if (id == IDOK || id == IDCANCEL) {
      endDialog = id;
      return 1;
    }
  }
  return 0;
}
