// The menu's modal loop on SDL: while a popup is open, SDL events go to the
// menu's rules (MenuTracker) and nothing else runs; the loop only draws what
// the rules say changed. Closing the window, losing the keyboard or quitting
// closes the menu and leaves that event for the message loop.
#include <cstdio>

#include "platform/menu_tracker.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_services.h"

void SdlServices::openMenu(int popup, int hotItem) {
  if (!hasMenuBar() || !window_) return;
  if (debugUi())
    std::fprintf(stderr, "kembrik: menu open %s\n", menuBar().model().popupTitle(popup).c_str());
  updateStrip(true);
  MenuTracker tracker(menuBar().model(), popup, hotItem);
  showMenu(tracker);
  SDL_Event e;
  while (!tracker.done()) {
    events_.next(e);
    if (menuEvent(tracker, e)) showMenu(tracker);
  }
  const int chosen = tracker.command();
  if (debugUi()) std::fprintf(stderr, "kembrik: menu closed, command %d\n", chosen);
  closeMenu(chosen);
  updateStrip(false);
}

void SdlServices::showMenu(const MenuTracker& tracker) {
  // Menus open only on a window not yet destroyed, so this is the window's
  // presenter whenever it has one.
  Presenter* p = presenter();
  if (!p) return;
  drawOpenMenu(tracker);
  const HalfOpenRect d = dropDownPlace();
  drawClientInto(*p, HalfOpenRect{0, 0, clientWidth(), clientHeight()});
  drawStripInto(*p);
  p->draw(dropDown().pixels(), d.width(), HalfOpenRect{0, 0, d.width(), d.height()}, d.left, d.top);
  p->showAll();
}

bool SdlServices::menuEvent(MenuTracker& tracker, SDL_Event& e) {
  // Pointer positions, mapped back through the window's view, count from the
  // top of the menu strip at scale 1.
  auto hit = [&](int x, int y) {
    return menuBar().hitAt(view_.areaX(x), view_.areaY(y), tracker.openPopup());
  };
  switch (e.type) {
    case SDL_QUIT:
      SDL_PushEvent(&e);
      tracker.cancel();
      return false;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != windowId_) return false;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_CLOSE) {
        SDL_PushEvent(&e);
        tracker.cancel();
      }
      return e.window.event == SDL_WINDOWEVENT_EXPOSED;
    case SDL_MOUSEMOTION:
      pointerY_ = e.motion.y;
      return tracker.pointerMoved(hit(e.motion.x, e.motion.y));
    case SDL_MOUSEBUTTONDOWN:
      return tracker.pointerPressed(hit(e.button.x, e.button.y),
                                    e.button.button == SDL_BUTTON_LEFT);
    case SDL_MOUSEBUTTONUP:
      return tracker.pointerReleased(hit(e.button.x, e.button.y),
                                     e.button.button == SDL_BUTTON_LEFT);
    case SDL_KEYDOWN:
      return tracker.keyPressed(virtualKeyOf(e.key.keysym), typedCharacterOf(e.key.keysym, false));
    default:
      return false;
  }
}
