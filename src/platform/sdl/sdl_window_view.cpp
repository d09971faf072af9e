// The window's size and place. It opens at the scale and place the player
// left it at, where the screen still has room for them; F11 and Alt+Enter
// switch full screen on and off; whatever size the window gets (full
// screen, or a resize or maximise from the window manager), the game is
// drawn whole or sharp as scaling_choice.h picks, centred on black; F9
// switches between the two and the pick is kept. Full screen gives the game
// the whole height: the menu strip comes over its top only while Alt is held,
// the pointer is at the screen's top edge (or over the strip it brought) or
// a menu is open.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/sdl/sdl_blit.h"
#include "platform/sdl/sdl_services.h"

namespace {

// The pointer this close to the screen's top (window pixels) brings the strip.
constexpr int kTopEdge = 2;
constexpr SDL_Keycode kScalingKey = SDLK_F9;

std::vector<HalfOpenRect> usableAreas() {
  std::vector<HalfOpenRect> areas;
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
    areas.push_back(HalfOpenRect{r.x, r.y, r.x + r.w, r.y + r.h});
  }
  return areas;
}

}  // namespace

SDL_Window* SdlServices::createPlacedWindow(bool& fullscreen, Uint32 extraFlags) {
  // Without a remembered placement: the largest scale that fits the first
  // display, at the description's place counted from its usable corner.
  SDL_Rect usable{0, 0, areaWidth(), areaHeight()};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const int scale = fittingScale(areaWidth(), areaHeight(), usable);
  const int w = areaWidth() * scale, h = areaHeight() * scale;
  const int x =
      std::clamp(usable.x + description_.x, usable.x, std::max(usable.x, usable.x + usable.w - w));
  const int y =
      std::clamp(usable.y + description_.y, usable.y, std::max(usable.y, usable.y + usable.h - h));

  const ReadSetting read = [this](const char* name, char* buffer) {
    return readRegistryString(kWindowSettingsKey, name, buffer);
  };
  const WindowPlacement saved = readWindowPlacement(read);
  scaling_ = readScalingChoice(read);
  const StartPlacement start =
      startPlacement(saved, usableAreas(), areaWidth(), areaHeight(), scale, x, y);
  SDL_Window* window = SDL_CreateWindow(description_.title.c_str(), start.x, start.y,
                                        areaWidth() * start.scale, areaHeight() * start.scale,
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | extraFlags);
  if (!window) return nullptr;
  SDL_SetWindowMinimumSize(window, areaWidth(), areaHeight());
  view_ = ViewTransform::atScale(start.scale, areaWidth(), areaHeight());
  windowed_ = WindowPlacement{start.scale, false, true, start.x, start.y};
  opened_ = windowed_;
  opened_.fullscreen = start.fullscreen;
  fullscreen = start.fullscreen;
  return window;
}

void SdlServices::setFullscreen(bool on) {
  if (!window_ || windowDestroyed() || on == fullscreen_) return;
  if (on) windowed_ = currentPlacement();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::fprintf(stderr, "kembrik: cannot switch full screen %s: %s\n", on ? "on" : "off",
                 SDL_GetError());
    return;
  }
  fullscreen_ = on;
  stripShown_ = false;
  if (debugUi()) std::fprintf(stderr, "kembrik: full screen %s\n", on ? "on" : "off");
  windowResized();
}

bool SdlServices::windowKey(const SDL_KeyboardEvent& k) {
  const SDL_Keycode sym = k.keysym.sym;
  if (k.type == SDL_KEYUP) {
    // Released after Alt or not, a switch's key is the window's: it never
    // reaches the game, to type an initial or confirm one.
    if (sym != swallowedKey_) return false;
    swallowedKey_ = SDLK_UNKNOWN;
    return true;
  }
  const bool alt = (k.keysym.mod & KMOD_ALT) != 0;
  const bool fullscreenSwitch =
      sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER));
  if (!fullscreenSwitch && sym != kScalingKey) return false;
  if (!k.repeat) {
    if (fullscreenSwitch) {
      setFullscreen(!fullscreen_);
    } else {
      switchScaling();
    }
  }
  swallowedKey_ = sym;
  return true;
}

void SdlServices::switchScaling() {
  scaling_ = switchedScaling(view_.mode);
  writeScalingChoice(scaling_, windowSettingWriter());
  if (debugUi()) std::fprintf(stderr, "kembrik: scaling %s\n", scalingChoiceText(scaling_));
  windowResized();
}

void SdlServices::trackAlt(const SDL_KeyboardEvent& k) {
  if (k.keysym.sym != SDLK_LALT && k.keysym.sym != SDLK_RALT) return;
  altHeld_ = k.type == SDL_KEYDOWN;
  updateStrip(false);
}

void SdlServices::updateStrip(bool menuOpen) {
  if (!fullscreen_ || !window_) return;
  // Once shown, the strip stays while the pointer is over it, to reach a title.
  const bool pointerOnStrip =
      pointerY_ >= 0 &&
      (pointerY_ < kTopEdge || (stripShown_ && view_.areaY(pointerY_) < MenuBar::kHeight));
  const bool want = menuOpen || altHeld_ || pointerOnStrip;
  if (want == stripShown_) return;
  stripShown_ = want;
  if (debugUi()) std::fprintf(stderr, "kembrik: menu strip %s\n", want ? "shown" : "hidden");
  presentAll();
}

void SdlServices::windowResized() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const ScalingMode mode = scalingModeFor(scaling_, w, h, areaWidth(), areaHeight());
  view_ = ViewTransform::fit(mode, w, h, areaWidth(), areaHeight());
  if (debugUi())
    std::fprintf(stderr, "kembrik: view %s %d x %d at %d, %d\n",
                 mode == ScalingMode::Whole ? "whole" : "sharp", view_.width, view_.height,
                 view_.left, view_.top);
  presentAll();
  post(WM_PAINT, 0, 0);
}

WindowPlacement SdlServices::currentPlacement() const {
  if (fullscreen_) {
    WindowPlacement p = windowed_;
    p.fullscreen = true;
    return p;
  }
  WindowPlacement p{view_.wholeScale(), false, true, 0, 0};
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  // The position is the client area's; a window is placed by its frame's,
  // so the frame (none without a window manager) comes off, or every start
  // would creep down by the title bar.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
    p.x -= left;
    p.y -= top;
  }
  return p;
}

WriteSetting SdlServices::windowSettingWriter() {
  return [this](const char* name, const char* text) {
    return writeRegistryString(kWindowSettingsKey, name, text);
  };
}

void SdlServices::rememberPlacement() {
  if (!window_) return;
  const WindowPlacement now = currentPlacement();
  if (now == opened_) return;  // nothing the player changed: nothing to write
  writeWindowPlacement(now, windowSettingWriter());
  opened_ = now;
}
