#include "platform/sdl/sdl_services.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/presenter_choice.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/software/canvas/software_font.h"
#include "platform/software/drawn_window/window_icon.h"

namespace {

constexpr int kStrip = MenuBar::kHeight;

// The menu bar's and the About box's font: a plain sans at a desktop's usual
// menu size.
constexpr const char* kUiFace = "Arial";
constexpr int kUiFontHeight = 15;

bool envFlag(const char* name) {
  const char* value = std::getenv(name);
  return value && *value && std::strcmp(value, "0") != 0;
}

}  // namespace

SdlServices::SdlServices(WindowDescription window, std::string settingsPath)
    : SoftwareServices(std::move(settingsPath)),
      description_(std::move(window)),
      client_(std::make_unique<ClientCanvas>(description_.clientWidth, description_.clientHeight)),
      strip_(description_.clientWidth, kStrip) {
  // Test hooks, off unless asked for: menu and dialog events, and every
  // message handed to the window procedure, on stderr.
  debugUi_ = envFlag("KEMBRIK_DEBUG_UI");
  debugMessages_ = envFlag("KEMBRIK_DEBUG_MESSAGES");
}

SdlServices::~SdlServices() {
  closeWindow();
}

bool SdlServices::openWindow(std::string& error) {
  // The native X11 framebuffer: the accelerated one runs a software GL
  // renderer on many threads for the same picture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

  // The window surface, or SDL's renderer where KEMBRIK_RENDERER asks for
  // it or (auto) OpenGL has a real GPU: see presenter_choice.h.
  const PresenterChoice choice = presenterChoiceFromEnvironment();
  const bool tryRenderer =
      choice == PresenterChoice::Gpu || (choice == PresenterChoice::Auto && openGlHasGpu());

  bool fullscreen = false;
  window_ = createPlacedWindow(fullscreen, tryRenderer ? rendererWindowFlags() : 0);
  if (!window_ && tryRenderer) window_ = createPlacedWindow(fullscreen, 0);
  if (!window_) {
    error = std::string("cannot create the window: ") + SDL_GetError();
    return false;
  }
  windowId_ = SDL_GetWindowID(window_);
  events_.attach(window_);
  if (!choosePresenter(tryRenderer, choice == PresenterChoice::Auto)) {
    error = std::string("cannot get the window surface: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  setIcon();
  // Keys arrive as key events; text input would only start an input method.
  SDL_StopTextInput();

  menu_ = std::make_unique<MenuBar>(description_.menu, description_.clientWidth,
                                    createSoftwareFont(kUiFace, kUiFontHeight));
  drawStrip(-1);
  client_->surface().fill(0);
  presentAll();
  audio_.open();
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
  if (!presenter_) presenter_ = makeSurfacePresenter(window_, view_);
  if (!presenter_) return false;
  if (debugUi())
    std::fprintf(stderr, "kembrik: presenting through %s\n", presenter_->name().c_str());
  return true;
}

void SdlServices::closeWindow() {
  presenter_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void SdlServices::setIcon() {
  const IconImage icon = largeIconOf(description_);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels), icon.width,
                                         icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

// ---- presenting ----

void SdlServices::drawStrip(int openPopup) {
  if (menu_) menu_->drawStrip(strip_, openPopup);
}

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
  p.draw(client_->surface().pixels(), description_.clientWidth, rect, 0, clientTop());
}

void SdlServices::presentAll() {
  Presenter* p = presenter();
  if (!p) return;
  // Black wherever the window is larger than the game's picture.
  p->clear();
  drawClientInto(*p, HalfOpenRect{0, 0, description_.clientWidth, description_.clientHeight});
  drawStripInto(*p);  // over the client area's top in full screen
  p->showAll();
}

Canvas& SdlServices::beginPaint() {
  return *client_;
}

void SdlServices::endPaint() {
  std::vector<HalfOpenRect> changed = client_->takeChanged();
  if (changed.empty()) return;
  Presenter* p = presenter();
  if (!p) return;
  bool underStrip = false;
  for (const HalfOpenRect& c : changed) {
    drawClientInto(*p, c);
    underStrip = underStrip || onStrip(c.top);
  }
  if (underStrip) drawStripInto(*p);
  p->showDrawn();
}

// ---- messages ----

void SdlServices::post(std::uint32_t message, WParam wParam, LParam lParam) {
  posted_.push_back(Message{message, wParam, lParam});
}

void SdlServices::toClient(int windowX, int windowY, int& x, int& y) const {
  x = view_.areaX(windowX);
  y = view_.areaY(windowY) - clientTop();
}

WParam SdlServices::mouseWParam(bool buttonDown) const {
  SDL_Keymod mod = SDL_GetModState();
  WParam w = buttonDown ? MK_LBUTTON : 0;
  if (mod & KMOD_SHIFT) w |= MK_SHIFT;
  if (mod & KMOD_CTRL) w |= MK_CONTROL;
  return w;
}

bool SdlServices::peekMessage(Message& msg) {
  SDL_Event e;
  while (posted_.empty() && SDL_PollEvent(&e)) translate(e);
  if (posted_.empty()) return false;
  msg = posted_.front();
  posted_.pop_front();
  if (debugMessages_)
    std::fprintf(stderr, "kembrik: message 0x%04x wParam 0x%lx lParam 0x%lx\n",
                 static_cast<unsigned>(msg.message), static_cast<unsigned long>(msg.wParam),
                 static_cast<unsigned long>(msg.lParam));
  return true;
}

void SdlServices::waitForEvent(int timeoutMs) {
  if (posted_.empty()) events_.wait(timeoutMs);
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
      if (e.motion.windowID == windowId_) translateMotion(e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.windowID == windowId_ && e.button.button == SDL_BUTTON_LEFT)
        translateButton(e.button);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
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

void SdlServices::translateMotion(const SDL_MouseMotionEvent& m) {
  pointerY_ = m.y;
  if (fullscreen_) updateStrip(false);
  int x, y;
  toClient(m.x, m.y, x, y);
  bool inClient = x >= 0 && x < description_.clientWidth && y >= 0 &&
                  y < description_.clientHeight && !onStrip(y);
  if (captured_ || inClient) post(WM_MOUSEMOVE, mouseWParam(buttonDown_), makeLParam(x, y));
}

void SdlServices::translateButton(const SDL_MouseButtonEvent& b) {
  int x, y;
  toClient(b.x, b.y, x, y);
  if (b.type == SDL_MOUSEBUTTONDOWN) {
    if (!captured_ && onStrip(y)) {
      int popup = menu_->popupAt(x, y + clientTop());
      if (popup >= 0) trackMenu(popup, -1);
      return;
    }
    buttonDown_ = true;
    post(WM_LBUTTONDOWN, mouseWParam(true), makeLParam(x, y));
    return;
  }
  bool wasDown = buttonDown_;
  buttonDown_ = false;
  if (captured_ || wasDown || !onStrip(y)) post(WM_LBUTTONUP, mouseWParam(false), makeLParam(x, y));
}

bool SdlServices::closingKeyReleased(const SDL_KeyboardEvent& k) {
  if (k.type != SDL_KEYUP || closingKey_.place == SDL_SCANCODE_UNKNOWN ||
      k.windowID != closingKey_.window || k.keysym.scancode != closingKey_.place)
    return false;
  closingKey_ = ClosingKey{};
  return true;
}

void SdlServices::translateKey(const SDL_KeyboardEvent& k) {
  trackAlt(k);
  if (windowKey(k)) return;
  int vk = virtualKeyOf(k.keysym);
  if (vk == 0) return;
  bool down = k.type == SDL_KEYDOWN;
  SDL_Keymod mod = static_cast<SDL_Keymod>(k.keysym.mod);
  bool alt = (mod & KMOD_ALT) != 0;
  // Releasing Alt itself still counts as a system key, as it was pressed as
  // one; F10 is one with or without Shift.
  bool system = alt || vk == VK_MENU || isSystemKey(vk);
  LParam info = 1 | ((static_cast<LParam>(k.keysym.scancode) & 0xFF) << 16);
  if (alt) info |= LParam{1} << 29;
  if (!down || k.repeat) info |= LParam{1} << 30;
  if (!down) info |= LParam{1} << 31;
  std::uint32_t message =
      down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  post(message, static_cast<WParam>(vk), info);
  if (down && !(mod & KMOD_CTRL)) {
    int ch = typedCharacterOf(k.keysym, (mod & KMOD_SHIFT) != 0);
    if (ch != 0) post(alt ? WM_SYSCHAR : WM_CHAR, static_cast<WParam>(ch), info);
  }
}

// ---- Services ----

std::uint32_t SdlServices::timeGetTime() {
  // Milliseconds of the system's monotonic clock (since boot on Linux), so
  // that the seeds taken from it differ between runs.
  static const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 counter = SDL_GetPerformanceCounter();
  Uint64 ms = counter / frequency * 1000 + (counter % frequency) * 1000 / frequency;
  return static_cast<std::uint32_t>(ms);
}

void SdlServices::playWave(int, const std::uint8_t* wav, std::size_t size) {
  if (silent_) return;
  audio_.play(wav, size);
}

void SdlServices::stopWave() {
  audio_.stop();
}

void SdlServices::setCapture() {
  captured_ = true;
  SDL_CaptureMouse(SDL_TRUE);
}

void SdlServices::releaseCapture() {
  captured_ = false;
  SDL_CaptureMouse(SDL_FALSE);
}

void SdlServices::messageBox(const char* text, const char* caption) {
  if (debugUi()) std::fprintf(stderr, "kembrik: message box \"%s\": %s\n", caption, text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text,
                               windowDestroyed() ? nullptr : window_) != 0)
    std::fprintf(stderr, "kembrik: %s: %s\n", caption, text);
}

void SdlServices::setMenuItemText(int command, const char* text) {
  if (debugUi()) std::fprintf(stderr, "kembrik: menu item %d \"%s\"\n", command, text);
  if (!menu_) return;
  menu_->model().setItemText(command, text);
  drawStrip(-1);
  Presenter* p = presenter();
  if (!p) return;
  drawStripInto(*p);
  p->showDrawn();
}

void SdlServices::windowGone() {
  rememberPlacement();
  posted_.clear();
  if (captured_) releaseCapture();
  if (window_) SDL_HideWindow(window_);
}

LResult SdlServices::defWindowProc(const Message& msg) {
  switch (msg.message) {
    case WM_CLOSE:
      destroyWindow();
      return 0;
    case WM_SYSKEYDOWN:
      if (msg.wParam == VK_F4) post(WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSCHAR: {
      // Alt + a popup's mnemonic opens that popup from the keyboard.
      int popup =
          menu_ ? menu_->model().popupWithMnemonic(static_cast<char>(msg.wParam & 0xFF)) : -1;
      if (popup >= 0 && !windowDestroyed()) trackMenu(popup, 0);
      return 0;
    }
    default:
      return 0;
  }
}
