// What a front end calls to run the game: after it has made the window and
// installed the platform services, startShell(); then for every message
// dispatchMessage(); whenever a frame is due runFrame(); at the end
// stopShell(). The front end owns the waiting between frames.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Start-up after the window exists: seeds the generator, makes the fonts,
// reads and writes back the sound setting, creates the application.
void startShell();
// After the message loop: deletes the fonts and destroys the application.
void stopShell();

// The window procedure: the current mode sees every message first.
LResult windowProc(const Message& msg);
// Alt + '?' or Alt + '/' (WM_SYSCHAR) becomes WM_COMMAND 104 through the
// window procedure; returns whether the message was such a key.
bool translateAccelerator(const Message& msg);
// translateAccelerator, else windowProc.
void dispatchMessage(const Message& msg);

// One frame: the application paints, then the mode's transition is applied.
void runFrame();

// The About box's dialog procedure: TRUE (1) for WM_INITDIALOG, and for
// WM_COMMAND with OK (1) or cancel (2), which also end the dialog with that
// id through endDialog.
LResult aboutDialogProc(const Message& msg, int& endDialog);

// Frames start no sooner than 34 ms after the previous start, and none while
// the window is inactive.
class FrameSchedule {
 public:
  static constexpr std::uint32_t kFrameMs = 34;
  bool due(std::uint32_t now) const;
  // Milliseconds from now until the next frame may start (0 if due).
  std::uint32_t waitMs(std::uint32_t now) const;
  void started(std::uint32_t now) { lastStart_ = now; }

 private:
  std::uint32_t lastStart_ = 0;
};

// Writes the sound switch to the settings ("Y" / "N") and relabels the menu item.
void updateSoundSetting();
