// Everything the game asks of the system besides drawing: the millisecond
// clock, the settings store, wave output, the window's mouse capture, message
// and About boxes, the menu, fonts, surfaces and painting. A front end installs
// one implementation before the game starts (installServices) and removes it
// after the game has gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/canvas.h"
#include "platform/win_types.h"

class Services {
 public:
  virtual ~Services() = default;

  // Monotonic milliseconds, truncated to 32 bits; compare as unsigned.
  virtual std::uint32_t timeGetTime() = 0;

  // The settings store standing in for the per-user registry. read copies at
  // most 1023 characters and a terminator into buffer (which holds 1024) and
  // returns true, or returns false when there is no such value.
  virtual bool readRegistryString(const char* subKey, const char* valueName, char* buffer) = 0;
  virtual bool writeRegistryString(const char* subKey, const char* valueName, const char* text) = 0;

  // Starts a wave (a whole .wav file in memory, kept alive by the caller for the
  // life of the program) asynchronously, cutting off the one playing. A null
  // wave only stops. id is the resource id, for logs and recordings.
  virtual void playWave(int id, const std::uint8_t* wav, std::size_t size) = 0;
  virtual void stopWave() = 0;

  virtual void setCapture() = 0;
  virtual void releaseCapture() = 0;

  // Modal boxes: the game stands still until they are closed.
  virtual void messageBox(const char* text, const char* caption) = 0;
  virtual void showAboutBox() = 0;

  // Sets the text of the menu item with this command id and redraws the menu bar.
  virtual void setMenuItemText(int command, const char* text) = 0;

  // Destroying the window sends WM_DESTROY through the window procedure at once.
  virtual void destroyWindow() = 0;
  // Ends the message loop once it next looks at the queue; code is the exit code.
  virtual void postQuitMessage(int code) = 0;
  // The system's default handling of a message the window procedure does not
  // handle itself (closing the window, Alt + a menu mnemonic, ...).
  virtual LResult defWindowProc(const Message& msg) = 0;

  virtual std::unique_ptr<Font> createFont(const char* face, int height) = 0;
  virtual std::unique_ptr<Canvas> createCanvas(int width, int height) = 0;

  // Painting the window: beginPaint hands out the window's client surface;
  // everything copied into it between the two calls is shown by endPaint.
  virtual Canvas& beginPaint() = 0;
  virtual void endPaint() = 0;
};

// The installed implementation. Calling services() with none installed is a
// programming error and aborts with a message.
Services& services();
void installServices(Services* s);
bool servicesInstalled();
