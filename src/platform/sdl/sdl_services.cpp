/*
 * Joins the drawn window to one SDL window. Opening it settles the placement, then the presenter
 * that carries pictures to the screen. After that, pumpEvents feeds SDL events through translate,
 * which turns them into posted messages or into pointer and key calls in unscaled picture
 * coordinates. Drawing puts client pixels down first, the menu strip over them, and ends with a
 * show call on the presenter. The present methods do nothing while there is no live window. Clock,
 * sound and message boxes are answered here as well.
 */
#include "platform/sdl/sdl_services.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/presenter_choice.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/software/drawn_window/window_icon.h"

namespace {

constexpr int kStrip = MenuBar::kHeight;

// Unset, empty and exactly "0" count as off; any other text, even "00" or "no", counts as on.
bool envFlag(const char* name) {
  const char* value = std::getenv(name);
  return value && *value && std::strcmp(value, "0") != 0;
}

}  // namespace

SdlServices::SdlServices(WindowDescription window, std::string settingsPath)
    : DrawnWindow(std::move(window), std::move(settingsPath)) {
  // Test hooks, off unless asked for: menu and dialog events, and every
  // message handed to the window procedure, on stderr.
  debugUi_ = envFlag("KEMBRIK_DEBUG_UI");
  setMessageLog(envFlag("KEMBRIK_DEBUG_MESSAGES"));
}

SdlServices::~SdlServices() {
  closeWindow();
}

bool SdlServices::openWindow(std::string& error) {
  // The native X11 framebuffer: the accelerated one runs a software GL
  // renderer on many threads for the same picture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The click that gives the window focus also arrives as a button event, instead of being used up
  // by the focus change.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

  // The window surface, or SDL's renderer where KEMBRIK_RENDERER asks for
  // it or (auto) OpenGL has a real GPU: see presenter_choice.h.
  const PresenterChoice choice = presenterChoiceFromEnvironment();
  const bool tryRenderer =
      choice == PresenterChoice::Gpu || (choice == PresenterChoice::Auto && openGlHasGpu());

  bool fullscreen = false;
  // Also sets view_ and fullscreen, so it has to come before choosePresenter, which hands view_ to
  // the presenter.
  window_ = createPlacedWindow(fullscreen, tryRenderer ? rendererWindowFlags() : 0);
  // A window refused with the renderer's flags gets a second try without them, since the window
  // surface needs none.
  if (!window_ && tryRenderer) window_ = createPlacedWindow(fullscreen, 0);
  if (!window_) {
    error = std::string("cannot create the window: ") + SDL_GetError();
    return false;
  }
  windowId_ = SDL_GetWindowID(window_);
  events_.attach(window_);
  if (!choosePresenter(tryRenderer, choice == PresenterChoice::Auto)) {
    error = std::string("cannot get the window surface: ") + SDL_GetError();
    // The error text is taken before this call, and window_ is cleared after it so that
    // closeWindow cannot destroy the window twice.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  setIcon();
  // Keys arrive as key events; text input would only start an input method.
  SDL_StopTextInput();

  createMenuBar();
  presentAll();
  audio_.open();
  // Comes last because the window opens windowed: setFullscreen first records that windowed
  // placement to return to, then refits the view and draws again.
  if (fullscreen) setFullscreen(true);
  return true;
}

bool SdlServices::choosePresenter(bool tryRenderer, bool onlyAccelerated) {
  if (tryRenderer) {
    std::string reason;
    presenter_ =
        makeTexturePresenter(window_, view_, areaWidth(), areaHeight(), onlyAccelerated, reason);
    if (!presenter_)
      std::fprintf(stderr, "kembrik: %s; presenting through the window surface\n", reason.c_str());
  }
  // Reached both when no renderer was wanted and when making one failed.
  if (!presenter_) presenter_ = makeSurfacePresenter(window_, view_);
  if (!presenter_) return false;
  if (debugUi())
    std::fprintf(stderr, "kembrik: presenting through %s\n", presenter_->name().c_str());
  return true;
}

void SdlServices::closeWindow() {
  // The presenter goes first because it still refers to the window. A second call finds both null
  // and does nothing.
  presenter_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void SdlServices::setIcon() {
  const IconImage icon = largeIconOf(description_);
  // The surface borrows the icon's pixels rather than copying them, with rows of width * 4 bytes
  // (32 pixels make 128). SDL keeps its own copy of the icon, so the surface can be freed straight
  // after it is set.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels), icon.width,
                                         icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

// ---- presenting ----

Presenter* SdlServices::presenter() const {
  if (!window_ || windowDestroyed()) return nullptr;
  return presenter_.get();
}

void SdlServices::drawStripInto(Presenter& p) const {
  if (!stripVisible()) return;
  p.draw(strip_.pixels(), description_.clientWidth,
         HalfOpenRect{0, 0, description_.clientWidth, kStrip}, 0, 0);
}

void SdlServices::drawClientInto(Presenter& p, const HalfOpenRect& rect) const {
  p.draw(client_.surface().pixels(), description_.clientWidth, rect, 0, clientTop());
}

void SdlServices::presentAll() {
  Presenter* p = presenter();
  if (!p) return;
  // Black wherever the window is larger than the game's picture.
  p->clear();
  drawClientInto(*p, HalfOpenRect{0, 0, description_.clientWidth, description_.clientHeight});
  drawStripInto(*p);  // over the client area's top in full screen
  // The whole window is sent, because clear() does not add the black borders to the rectangles
  // that showDrawn() would send.
  p->showAll();
}

void SdlServices::presentStrip() {
  Presenter* p = presenter();
  if (!p) return;
  drawStripInto(*p);
  p->showDrawn();
}

void SdlServices::presentChanged(const std::vector<HalfOpenRect>& changed) {
  Presenter* p = presenter();
  if (!p) return;
  bool underStrip = false;
  for (const HalfOpenRect& c : changed) {
    drawClientInto(*p, c);
    underStrip = underStrip || onStrip(c.top);
  }
  // In full screen a changed rectangle may have painted over the visible strip, so the strip is
  // drawn again once, after the last rectangle.
  if (underStrip) drawStripInto(*p);
  p->showDrawn();
}

// ---- events ----

namespace {

PointerKeys pointerKeys() {
  const SDL_Keymod mod = SDL_GetModState();
  return PointerKeys{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0};
}

}  // namespace

// Stops as soon as an event leaves a message waiting; later events stay in SDL's queue, in order,
// until the next pump.
void SdlServices::pumpEvents() {
  SDL_Event e;
  while (!hasMessages() && SDL_PollEvent(&e)) translate(e);
}

// With a message already queued it returns at once, or that message would wait for the next event
// or the timeout.
void SdlServices::waitForEvent(int timeoutMs) {
  if (!hasMessages()) events_.wait(timeoutMs);
}

void SdlServices::translate(const SDL_Event& e) {
  if (windowDestroyed()) return;  // a destroyed window hears nothing more
  switch (e.type) {
    case SDL_QUIT:
      post(WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID == windowId_) translateWindowEvent(e.window);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.windowID == windowId_) {
        // Stored as a raw window row before updateStrip, which reads it to decide whether the
        // strip shows.
        pointerY_ = e.motion.y;
        if (fullscreen_) updateStrip(false);
        pointerMoved(view_.areaX(e.motion.x), view_.areaY(e.motion.y), pointerKeys());
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.windowID == windowId_ && e.button.button == SDL_BUTTON_LEFT)
        leftButtonPressed(view_.areaX(e.button.x), view_.areaY(e.button.y), pointerKeys());
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.windowID == windowId_ && e.button.button == SDL_BUTTON_LEFT)
        leftButtonReleased(view_.areaX(e.button.x), view_.areaY(e.button.y), pointerKeys());
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The second test lets in a key release that belongs to another window, the one recorded in
      // closingKey_.
      if (e.key.windowID == windowId_ || closingKeyReleased(e.key)) translateKey(e.key);
      break;
    default:
      break;
  }
}

void SdlServices::translateWindowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE:
      post(WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      post(WM_ACTIVATE, static_cast<WParam>(WA_ACTIVE), 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      post(WM_ACTIVATE, static_cast<WParam>(WA_INACTIVE), 0);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      windowResized();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      presentAll();
      post(WM_PAINT, 0, 0);
      break;
    default:
      break;
  }
}

// An unknown place means no release is awaited, so even a release with an unknown scancode is
// refused. A match clears the record.
bool SdlServices::closingKeyReleased(const SDL_KeyboardEvent& k) {
  if (k.type != SDL_KEYUP || closingKey_.place == SDL_SCANCODE_UNKNOWN ||
      k.windowID != closingKey_.window || k.keysym.scancode != closingKey_.place)
    return false;
  closingKey_ = ClosingKey{};
  return true;
}

void SdlServices::translateKey(const SDL_KeyboardEvent& k) {
  // Alt is tracked before windowKey can consume the event, and the Alt key itself still goes on to
  // keyEvent.
  trackAlt(k);
  if (windowKey(k)) return;
  const SDL_Keymod mod = static_cast<SDL_Keymod>(k.keysym.mod);
  KeyEvent key;
  key.down = k.type == SDL_KEYDOWN;
  key.virtualKey = virtualKeyOf(k.keysym);
  key.scanCode = k.keysym.scancode;
  key.repeat = k.repeat != 0;
  key.alt = (mod & KMOD_ALT) != 0;
  key.ctrl = (mod & KMOD_CTRL) != 0;
  // Only a press carries a character; a release gives 0.
  key.character = key.down ? typedCharacterOf(k.keysym, (mod & KMOD_SHIFT) != 0) : 0;
  keyEvent(key);
}

// ---- Services ----

std::uint32_t SdlServices::systemMs() const {
  // Milliseconds of the system's monotonic clock (since boot on Linux), so
  // that the seeds taken from it differ between runs.
  static const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 counter = SDL_GetPerformanceCounter();
  // Whole seconds and the remainder are converted apart so that counter * 1000 cannot overflow. At
  // frequency 1000000000, a counter of 2500000000 gives 2 * 1000 + 500 = 2500.
  Uint64 ms = counter / frequency * 1000 + (counter % frequency) * 1000 / frequency;
  return static_cast<std::uint32_t>(ms);
}

std::uint32_t SdlServices::timeGetTime() {
  return clockHeld_ ? heldAt_ : systemMs() + clockOffset_;
}

void SdlServices::holdClockAt(std::uint32_t ms) {
  clockHeld_ = true;
  heldAt_ = ms;
}

void SdlServices::releaseClock() {
  // Without a held clock the offset must stay, or time would jump back to the stale heldAt_.
  if (!clockHeld_) return;
  clockHeld_ = false;
  // Held at 5000 with the system at 1200, the offset is 3800, so at 1300 the clock reads 5100. A
  // system time above heldAt_ wraps and still adds up.
  clockOffset_ = heldAt_ - systemMs();  // mod 2^32, as the clock itself wraps
}

void SdlServices::playWave(int, const std::uint8_t* wav, std::size_t size) {
  if (silent_) return;
  audio_.play(wav, size);
}

void SdlServices::stopWave() {
  audio_.stop();
}

void SdlServices::captureMouse(bool on) {
  // While captured, pointer events keep coming when a drag leaves the window.
  SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void SdlServices::messageBox(const char* text, const char* caption) {
  if (debugUi()) std::fprintf(stderr, "kembrik: message box \"%s\": %s\n", caption, text);
  // A nonzero result means the box could not be shown, and the text then goes to stderr.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text,
                               windowDestroyed() ? nullptr : window_) != 0)
    std::fprintf(stderr, "kembrik: %s: %s\n", caption, text);
}

void SdlServices::setMenuItemText(int command, const char* text) {
  if (debugUi()) std::fprintf(stderr, "kembrik: menu item %d \"%s\"\n", command, text);
  DrawnWindow::setMenuItemText(command, text);
}

void SdlServices::letGoOfWindow() {
  // The placement is read while the window is still shown. Hiding leaves the SDL window and
  // presenter in existence until closeWindow.
  rememberPlacement();
  if (window_) SDL_HideWindow(window_);
}
