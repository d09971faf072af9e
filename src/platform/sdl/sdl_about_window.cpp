// The About box as a modal dialog window of its own over the game window, with
// its own small event loop: nothing else runs until it is closed. SDL events
// go to the box's rules (AboutBoxTracker); the loop draws and moves windows.
#include <cstdio>

#include "platform/sdl/sdl_blit.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_services.h"
#include "platform/software/drawn_window/about_box.h"

struct SdlServices::AboutWindow {
  const AboutBox& box;
  SDL_Window* window;
  Uint32 id;
  SoftwareCanvas face;
  // The key whose press closed the box, if one did.
  SDL_Scancode closingKey = SDL_SCANCODE_UNKNOWN;
};

void SdlServices::showAboutBox() {
  if (!window_ || windowDestroyed() || !hasMenuBar()) return;
  const std::unique_ptr<AboutBox> face = newAboutBox();
  const AboutBox& box = *face;
  SDL_Window* dialog = openAboutWindow(box);
  if (!dialog) return;
  if (debugUi()) std::fprintf(stderr, "kembrik: about box open\n");
  AboutWindow about{box, dialog, SDL_GetWindowID(dialog),
                    SoftwareCanvas(box.width(), box.height())};
  AboutBoxTracker tracker(aboutProc_);
  showAbout(about, tracker);

  SDL_Event e;
  bool quit = false;
  while (!tracker.done()) {
    events_.next(e);
    if (aboutEvent(about, tracker, e, quit)) showAbout(about, tracker);
  }

  if (debugUi()) std::fprintf(stderr, "kembrik: about box closed %d\n", tracker.result());
  SDL_DestroyWindow(dialog);
  // The release of the key that closed the box is the game window's, as a
  // closed dialog leaves it; SDL addresses it to the box (it comes before
  // the box goes, or SDL makes it up as the box takes the keyboard away).
  closingKey_ = ClosingKey{about.id, about.closingKey};
  // Without a window manager the keyboard focus would stay nowhere.
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);
  presentAll();
  if (quit) {
    SDL_Event again{};
    again.type = SDL_QUIT;
    SDL_PushEvent(&again);
  }
}

SDL_Window* SdlServices::openAboutWindow(const AboutBox& box) {
  // The box's place in the window, scaled as the window is, from the
  // window's corner on the screen.
  int ownerX = 0, ownerY = 0;
  SDL_GetWindowPosition(window_, &ownerX, &ownerY);
  const HalfOpenRect place = aboutPlace(box);
  const HalfOpenRect over =
      view_.windowRect(HalfOpenRect{place.left, place.top, place.left + 1, place.top + 1});
  const int scale = view_.wholeScale();
  SDL_Window* dialog = SDL_CreateWindow(
      description_.about.title.c_str(), ownerX + over.left, ownerY + over.top, box.width() * scale,
      box.height() * scale, SDL_WINDOW_SHOWN | SDL_WINDOW_SKIP_TASKBAR);
  if (!dialog) {
    std::fprintf(stderr, "kembrik: cannot open the About box: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowModalFor(dialog, window_);
  SDL_RaiseWindow(dialog);
  SDL_SetWindowInputFocus(dialog);
  return dialog;
}

void SdlServices::showAbout(AboutWindow& about, const AboutBoxTracker& tracker) {
  about.box.draw(about.face, tracker.okPressed());
  SDL_Surface* surface = SDL_GetWindowSurface(about.window);
  if (!surface) return;
  blitScaled(surface, about.face.pixels(), about.face.width(),
             HalfOpenRect{0, 0, about.face.width(), about.face.height()}, 0, 0, view_.wholeScale());
  SDL_UpdateWindowSurface(about.window);
}

bool SdlServices::aboutEvent(AboutWindow& about, AboutBoxTracker& tracker, const SDL_Event& e,
                             bool& quit) {
  // Whether a button event happened over the box's OK button.
  auto onOk = [&](const SDL_MouseButtonEvent& b) {
    const HalfOpenRect& ok = about.box.okButton();
    int x = unscale(b.x, view_.wholeScale()), y = unscale(b.y, view_.wholeScale());
    return b.windowID == about.id && x >= ok.left && x < ok.right && y >= ok.top && y < ok.bottom;
  };
  switch (e.type) {
    case SDL_QUIT:
      quit = true;
      tracker.cancel();
      return false;
    case SDL_WINDOWEVENT:
      return aboutWindowEvent(about, tracker, e.window);
    case SDL_KEYDOWN: {
      const bool redraw = tracker.keyPressed(virtualKeyOf(e.key.keysym));
      if (tracker.done()) about.closingKey = e.key.keysym.scancode;
      return redraw;
    }
    case SDL_KEYUP:
      return e.key.windowID == about.id && tracker.keyReleased(virtualKeyOf(e.key.keysym));
    case SDL_MOUSEBUTTONDOWN:
      return tracker.pointerPressed(onOk(e.button), e.button.button == SDL_BUTTON_LEFT);
    case SDL_MOUSEBUTTONUP:
      return tracker.pointerReleased(onOk(e.button), e.button.button == SDL_BUTTON_LEFT);
    default:
      return false;
  }
}

bool SdlServices::aboutWindowEvent(AboutWindow& about, AboutBoxTracker& tracker,
                                   const SDL_WindowEvent& w) {
  if (w.windowID == about.id) {
    if (w.event == SDL_WINDOWEVENT_CLOSE) tracker.cancel();
    return w.event == SDL_WINDOWEVENT_EXPOSED;
  }
  if (w.windowID == windowId_) {
    // The owner is disabled meanwhile: it only repaints. Its activation
    // changes still reach the game once the dialog is gone.
    if (w.event == SDL_WINDOWEVENT_EXPOSED) presentAll();
    if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED)
      post(WM_ACTIVATE, static_cast<WParam>(WA_ACTIVE), 0);
    if (w.event == SDL_WINDOWEVENT_FOCUS_LOST)
      post(WM_ACTIVATE, static_cast<WParam>(WA_INACTIVE), 0);
  }
  return false;
}
