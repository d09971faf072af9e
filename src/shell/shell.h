// What a front end calls to run the game: after it has made the window and
// installed the platform services, startShell(); then every message and
// every frame through the frame loop (frame_loop.h), which calls
// dispatchMessage() and runFrame(); at the end stopShell(). The front end
// owns the waiting between frames.
#pragma once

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
// translateAccelerator, else windowProc; what the window procedure returned
// (0 for an accelerator).
LResult dispatchMessage(const Message& msg);

// One frame: the application paints, then the mode's transition is applied.
void runFrame();

// The About box's dialog procedure: TRUE (1) for WM_INITDIALOG, and for
// WM_COMMAND with OK (1) or cancel (2), which also end the dialog with that
// id through endDialog.
LResult aboutDialogProc(const Message& msg, int& endDialog);

// The registry key (a section of settings.ini) the game keeps its settings under.
constexpr const char* kSettingsKey = "Software\\PLX";

// Writes the sound switch to the settings ("Y" / "N") and relabels the menu item.
void updateSoundSetting();
