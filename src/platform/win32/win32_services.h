// The Windows platform on the real API: the window the front end describes,
// with the menu, accelerators, icons and About box the executable's resources
// hold (generated from the same description); GDI canvases and fonts; the
// registry; PlaySound; the multimedia timer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services.h"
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
  WindowDescription description_;
  WindowResources resources_;
  WindowProc windowProc_;
  DialogProc aboutProc_;
  std::unique_ptr<GdiCanvas> paintCanvas_;
  int paintDepth_ = 0;
};
