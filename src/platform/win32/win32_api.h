// The window, message queue and system services of the Win32 backend over
// plain types. Win32Services speaks the game's vocabulary (whose message and
// key names <windows.h> defines as macros), so only win32_window.cpp and
// win32_system.cpp see the system header and this file stands between them.
// Message numbers, wParam and lParam pass through unchanged: the game's
// values are the system's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace win32 {

using Handle = void*;
using MessageProc = std::function<std::intptr_t(std::uint32_t, std::uintptr_t, std::intptr_t)>;
// A dialog procedure: its result, and endWith set to end the dialog with that value.
using DialogProc =
    std::function<std::intptr_t(std::uint32_t, std::uintptr_t, std::intptr_t, int& endWith)>;

// What the window is made from; the menu, accelerators, icons and class name
// string are resources of the executable with these ids.
struct WindowSpec {
  std::string title;
  std::string className;  // used when the class name string is missing
  int x = 0, y = 0;
  int clientWidth = 0, clientHeight = 0;
  int menuId = 0;
  int acceleratorsId = 0;
  int largeIconId = 0;
  int smallIconId = 0;
  int classNameStringId = 0;
  // The smallest client area the player may size the window to.
  int minClientWidth = 0, minClientHeight = 0;
};

// A rectangle of the desktop, in its pixels.
struct ScreenArea {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Registers the class, makes, shows and paints the window; every message for
// it goes to proc. False with the reason in error.
bool openWindow(const WindowSpec& spec, MessageProc proc, std::string& error);
// Takes one waiting message and hands it on (accelerators first); false when
// none was waiting. WM_QUIT sets quitReceived instead.
bool pumpMessage();
bool quitReceived();
int quitCode();
// Sleeps until a message arrives or timeoutMs pass (-1: no limit).
void waitForMessage(int timeoutMs);

std::intptr_t defaultProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
void destroyWindow();
void postQuit(int code);
void setCapture();
void releaseCapture();
void messageBox(const char* text, const char* caption);
// The dialog resource id, modal over the window.
void showDialog(int id, DialogProc proc);
void setMenuItemText(int command, const char* text);

// The window's size and place. The work area (the screen but its task bars)
// of the monitor the window is on, the primary one before there is a window.
ScreenArea workArea();
// The outer size of the window around a client area of clientW x clientH.
void outerSize(int clientW, int clientH, int& outerW, int& outerH);
void clientSize(int& width, int& height);
// The window's outer top-left while it is not full screen.
void windowPlace(int& x, int& y);
// Called with the client area's size whenever it changes (the window sized
// by the player, maximised, full screen).
void setSizeProc(std::function<void(int, int)> proc);
// On: no frame and no menu, over the whole monitor; off: back as it was.
void setFullscreen(bool on);
// In full screen: the menu bar over the top of the screen, or not.
void showFullscreenMenu(bool on);
// The window's context for making compatible surfaces; release it after.
Handle windowDc();
void releaseWindowDc(Handle dc);
Handle beginPaint();
void endPaint();

// Milliseconds of the multimedia timer.
std::uint32_t timeGetTime();
// Asks for a 1 ms system timer, so that timed waits end on time; each begin
// is matched by an end.
void beginFineTimer();
void endFineTimer();
// HKEY_CURRENT_USER string values.
bool readRegistryString(const char* subKey, const char* valueName, char* buffer,
                        std::size_t bufferSize);
bool writeRegistryString(const char* subKey, const char* valueName, const char* text);
// Starts the executable's WAVE resource id, or failing that the wave in
// memory, asynchronously; either cuts off the one playing.
void playWave(int id, const std::uint8_t* wav, std::size_t size);
void stopWave();

}  // namespace win32
