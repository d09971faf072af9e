// The desktop platform on SDL2: the drawn window (menu bar strip, message
// queue, the pointer and key rules) in one SDL window, integer-scaled; SDL
// events pumped into it in window pixels; wave output on one audio device;
// the menu and the About box held open by modal loops. Settings, fonts and
// canvases are the software backend's.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/presenter.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_event_wait.h"
#include "platform/software/drawn_window/about_box.h"
#include "platform/software/drawn_window/drawn_window.h"
#include "platform/software/scaling/scaling_choice.h"
#include "platform/software/scaling/view_transform.h"
#include "platform/software/scaling/window_placement.h"
#include "platform/window_description.h"

class SdlServices : public DrawnWindow {
 public:
  SdlServices(WindowDescription window, std::string settingsPath);
  ~SdlServices() override;

  // Creates and shows the window (SDL video must be initialised); false with
  // the reason in error when there is no window. Opens the audio device too,
  // and carries on silently without one.
  bool openWindow(std::string& error);
  void closeWindow();

  // Sleeps until an event arrives or timeoutMs pass (-1: no time limit).
  void waitForEvent(int timeoutMs);
  // While silent, waves are not started (stopping still stops): for frames
  // run faster than they are meant to be heard.
  void setSilent(bool silent) { silent_ = silent; }

  std::uint32_t timeGetTime() override;
  // The clock reads ms, and stands still there until releaseClock(), from
  // which it runs on from ms: a session started up on a board's ticket.
  void holdClockAt(std::uint32_t ms);
  void releaseClock();
  void playWave(int id, const std::uint8_t* wav, std::size_t size) override;
  void stopWave() override;
  void messageBox(const char* text, const char* caption) override;
  void showAboutBox() override;
  void setMenuItemText(int command, const char* text) override;

 private:
  std::uint32_t systemMs() const;
  bool clockHeld_ = false;
  std::uint32_t clockOffset_ = 0;  // added to the system's clock
  std::uint32_t heldAt_ = 0;
  // The drawn window's hooks.
  void openMenu(int popup, int hotItem) override;
  void presentStrip() override;
  void presentChanged(const std::vector<HalfOpenRect>& changed) override;
  void presentAll() override;
  void pumpEvents() override;
  void captureMouse(bool on) override;
  // Hides the window, its placement written back.
  void letGoOfWindow() override;
  // Full screen shows the client area alone, the menu strip over its top only
  // while Alt is held, the pointer is at the screen's top edge or a menu is
  // open; a window has the strip above the client area.
  int clientTop() const override { return fullscreen_ ? 0 : MenuBar::kHeight; }
  bool stripVisible() const override { return !fullscreen_ || stripShown_; }

  // SDL events handed to the drawn window in window pixels at scale 1.
  void translate(const SDL_Event& e);
  void translateWindowEvent(const SDL_WindowEvent& w);
  void translateKey(const SDL_KeyboardEvent& k);
  // Whether k is the release of the key that closed the About box (once).
  bool closingKeyReleased(const SDL_KeyboardEvent& k);

  // The menu's modal loop (openMenu): the open menu drawn, and one event
  // handed to its rules (true when the menu must be drawn again).
  void showMenu(const MenuTracker& tracker);
  bool menuEvent(MenuTracker& tracker, SDL_Event& e);

  // The About box's modal loop, its window and its drawing.
  struct AboutWindow;
  SDL_Window* openAboutWindow(const AboutBox& box);
  void showAbout(AboutWindow& about, const AboutBoxTracker& tracker);
  // Hands one event to the box's rules; true when the box must be drawn again.
  bool aboutEvent(AboutWindow& about, AboutBoxTracker& tracker, const SDL_Event& e, bool& quit);
  bool aboutWindowEvent(AboutWindow& about, AboutBoxTracker& tracker, const SDL_WindowEvent& w);
  // The window's presenter, or null while there is nothing to draw on (no
  // window, or destroyed).
  Presenter* presenter() const;
  // The presenter the window gets (KEMBRIK_RENDERER, see presenter_choice.h);
  // false when not even the window surface works.
  bool choosePresenter(bool tryRenderer, bool onlyAccelerated);
  // The menu strip, or rect of the client area, drawn into the picture.
  void drawStripInto(Presenter& p) const;
  void drawClientInto(Presenter& p, const HalfOpenRect& rect) const;
  void setIcon();
  bool debugUi() const { return debugUi_; }

  // The window's size and place (sdl_window_view.cpp): opened as the player
  // left it, where the screen still has room; full screen on F11 or
  // Alt+Enter; the picture refitted whenever the size changes, whole or
  // sharp (scaling_choice.h; F9 switches); the placement written back when
  // the window goes, if it changed.
  SDL_Window* createPlacedWindow(bool& fullscreen, Uint32 extraFlags);
  void setFullscreen(bool on);
  // True when the key event was the full-screen or the scaling switch (or
  // its release), which belong to the window.
  bool windowKey(const SDL_KeyboardEvent& k);
  void switchScaling();
  // In full screen: the strip shown or hidden as Alt, the pointer (at
  // window row pointerY) and an open menu say.
  void updateStrip(bool menuOpen);
  void trackAlt(const SDL_KeyboardEvent& k);
  void windowResized();
  WindowPlacement currentPlacement() const;
  void rememberPlacement();
  // The window's section of the settings file, for the placement and scaling.
  WriteSetting windowSettingWriter();

  SdlAudio audio_;
  SDL_Window* window_ = nullptr;
  Uint32 windowId_ = 0;
  SdlEventWait events_;
  ViewTransform view_;
  std::unique_ptr<Presenter> presenter_;  // reads view_
  ScalingChoice scaling_ = ScalingChoice::Auto;
  bool fullscreen_ = false;
  bool stripShown_ = false;  // over the client area, in full screen
  bool altHeld_ = false;
  int pointerY_ = -1;                        // in window pixels, the last seen
  SDL_Keycode swallowedKey_ = SDLK_UNKNOWN;  // its release belongs to the window
  WindowPlacement windowed_;                 // the scale and place before full screen
  WindowPlacement opened_;                   // as the window opened, to write only a change
  struct ClosingKey {
    Uint32 window = 0;
    SDL_Scancode place = SDL_SCANCODE_UNKNOWN;
  };
  ClosingKey closingKey_;
  bool silent_ = false;
  bool debugUi_ = false;
};
