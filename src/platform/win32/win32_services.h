// The Windows platform on the real API: the window the front end describes,
// with the menu, accelerators, icons and About box the executable's resources
// hold (generated from the same description); GDI canvases and fonts; the
// registry; PlaySound; the multimedia timer.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/services.h"
#include "platform/software/scaling/scaling_choice.h"
#include "platform/software/scaling/sharp_scaler.h"
#include "platform/software/scaling/view_transform.h"
#include "platform/software/scaling/window_placement.h"
#include "platform/win32/gdi_canvas.h"
#include "platform/window_description.h"

// The resource ids the window is made from.
struct WindowResources {
  int menuId = 0;
  int acceleratorsId = 0;
  int aboutDialogId = 0;
  int largeIconId = 0;
  int smallIconId = 0;
  int classNameStringId = 0;
  // The registry key the window's place, scale, full screen and scaling are
  // kept under, beside the game's own settings.
  const char* settingsKey = "";
};

class Win32Services : public Services {
 public:
  using WindowProc = std::function<LResult(const Message&)>;
  // The About box's dialog procedure: its result, and endDialog set to end it.
  using DialogProc = std::function<LResult(const Message&, int& endDialog)>;

  // The services ask for a fine system timer while they live (the loop's
  // waits end on it).
  Win32Services(WindowDescription window, WindowResources resources);
  ~Win32Services() override;
  Win32Services(const Win32Services&) = delete;
  Win32Services& operator=(const Win32Services&) = delete;

  void setWindowProc(WindowProc proc) { windowProc_ = std::move(proc); }
  void setAboutDialogProc(DialogProc proc) { aboutProc_ = std::move(proc); }
  // Makes and shows the window; its first messages already reach the window
  // procedure. False with the reason in error.
  bool openWindow(std::string& error);

  // One waiting message handed on; false when none was waiting.
  bool pumpMessage();
  bool quitReceived() const;
  int exitCode() const;
  // Sleeps until a message arrives or timeoutMs pass (-1: no limit).
  void waitForMessage(int timeoutMs);
  // While silent, waves are not started (stopping still stops): for frames
  // a replay runs through without being watched.
  void setSilent(bool silent) { silent_ = silent; }
  // From now on the settings are read and written in memory only, starting
  // empty: a replay's sound setting is the recorded player's, not the
  // watcher's in the registry.
  void keepSettingsInMemory() { settingsInMemory_ = true; }

  std::uint32_t timeGetTime() override;
  bool readRegistryString(const char* subKey, const char* valueName, char* buffer) override;
  bool writeRegistryString(const char* subKey, const char* valueName, const char* text) override;
  void playWave(int id, const std::uint8_t* wav, std::size_t size) override;
  void stopWave() override;
  void setCapture() override;
  void releaseCapture() override;
  void messageBox(const char* text, const char* caption) override;
  void showAboutBox() override;
  void setMenuItemText(int command, const char* text) override;
  void destroyWindow() override;
  void postQuitMessage(int code) override;
  LResult defWindowProc(const Message& msg) override;
  std::unique_ptr<Font> createFont(const char* face, int height) override;
  std::unique_ptr<Canvas> createCanvas(int width, int height) override;
  Canvas& beginPaint() override;
  void endPaint() override;

 private:
  // The window's picture and how it reaches the screen (win32_window_view.cpp):
  // the game paints into a picture of the client area at scale 1, which is
  // scaled (view_transform.h, whole or sharp) into a surface of the
  // window's size and copied to the window, only what changed; the pointer
  // is mapped back through the same view. F11 and Alt+Enter switch full
  // screen, F9 the scaling; place, scale, full screen and scaling are kept
  // in the registry.
  void openPicture();
  // Where the window opens, given the placement the settings kept.
  StartPlacement startPlacement(const WindowPlacement& saved) const;
  void clientResized(int width, int height);
  void present(std::vector<HalfOpenRect> rects);
  // The whole picture on the window again, as it stands.
  void repaint();
  // A message as the game is to hear it (the pointer in game pixels); false
  // when it is the window's alone (a switch key), which the game never hears.
  bool forGame(Message& msg);
  bool windowKey(const Message& msg);
  // In full screen: the menu bar shown while Alt is held, the pointer is at
  // the screen's top edge (or on the menu it brought) or a menu is open.
  void updateFullscreenMenu(const Message& msg);
  void rememberPlacement();
  bool readWindowSetting(const char* name, char* buffer);
  bool writeWindowSetting(const char* name, const char* text);
  WriteSetting windowSettingWriter();

  WindowDescription description_;
  WindowResources resources_;
  WindowProc windowProc_;
  DialogProc aboutProc_;
  int paintDepth_ = 0;
  std::unique_ptr<GdiCanvas> picture_;  // the client area at scale 1
  std::unique_ptr<GdiCanvas> scaled_;   // the client area as the window shows it
  ViewTransform view_;
  SharpScaler scaler_;
  ScalingChoice scaling_ = ScalingChoice::Auto;
  bool fullscreen_ = false;
  bool bordersPending_ = true;  // the black around the picture to paint
  int swallowedKey_ = 0;        // its release belongs to the window
  bool altHeld_ = false;
  bool inMenu_ = false;
  bool pointerAtTop_ = false;
  WindowPlacement opened_;  // as opened or last written: only a change is written
  int windowedScale_ = 1;   // the window's scale before full screen
  bool silent_ = false;
  bool settingsInMemory_ = false;
  std::map<std::string, std::string> memorySettings_;  // "subKey\value" -> text
};
