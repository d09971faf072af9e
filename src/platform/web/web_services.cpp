#include "platform/web/web_services.h"

#include <emscripten.h>

#include <cstdio>

#include "platform/software/canvas/software_font.h"
#include "platform/software/drawn_window/present_boxes.h"
#include "platform/software/drawn_window/window_icon.h"
#include "platform/web/web_page.h"

namespace {

constexpr int kStrip = MenuBar::kHeight;

// A put costs the page about as much as this many more pixels in one (Chromium,
// software canvas: some 1.2 us a put, 0.13 ns a pixel); taken low, as the
// browser's compositing later pays for the added pixels again.
constexpr long kPutCost = 4096;

// The menu bar's and the About box's font, as on the desktop.
constexpr const char* kUiFace = "Arial";
constexpr int kUiFontHeight = 15;

bool inside(const HalfOpenRect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

WebServices::WebServices(WindowDescription window, std::string settingsPath)
    : SoftwareServices(std::move(settingsPath)),
      description_(std::move(window)),
      client_(description_.clientWidth, description_.clientHeight),
      strip_(description_.clientWidth, kStrip) {}

WebServices::~WebServices() = default;

void WebServices::openWindow() {
  pageSizeCanvas(description_.clientWidth, kStrip + description_.clientHeight,
                 description_.title.c_str());
  menu_ = std::make_unique<MenuBar>(description_.menu, description_.clientWidth,
                                    createSoftwareFont(kUiFace, kUiFontHeight));
  menu_->drawStrip(strip_, -1);
  client_.surface().fill(0);
  presentAll();
}

// ---- presenting ----

void WebServices::presentStrip() {
  pagePut(strip_.pixels(), strip_.width(), HalfOpenRect{0, 0, strip_.width(), kStrip}, 0, 0);
}

void WebServices::presentClient(const HalfOpenRect& rect) {
  pagePut(client_.surface().pixels(), description_.clientWidth, rect, 0, kStrip);
}

void WebServices::presentAll() {
  presentStrip();
  presentClient(HalfOpenRect{0, 0, description_.clientWidth, description_.clientHeight});
}

Canvas& WebServices::beginPaint() {
  return client_;
}

void WebServices::endPaint() {
  const std::vector<HalfOpenRect> changed = client_.takeChanged();
  for (const HalfOpenRect& r : changed)
    pageDraw(client_.surface().pixels(), description_.clientWidth, r, 0, kStrip);
  for (const HalfOpenRect& r : joinPresentBoxes(changed, kPutCost))
    pageShow(HalfOpenRect{r.left, kStrip + r.top, r.right, kStrip + r.bottom});
}

// ---- messages ----

void WebServices::post(std::uint32_t message, WParam wParam, LParam lParam) {
  if (windowDestroyed()) return;  // a destroyed window hears nothing more
  posted_.push_back(Message{message, wParam, lParam});
}

bool WebServices::peekMessage(Message& msg) {
  if (posted_.empty()) return false;
  msg = posted_.front();
  posted_.pop_front();
  return true;
}

std::vector<int> WebServices::takeSounds() {
  std::vector<int> taken;
  taken.swap(sounds_);
  return taken;
}

WParam WebServices::mouseWParam(bool buttonDown, bool shift, bool ctrl) const {
  WParam w = buttonDown ? MK_LBUTTON : 0;
  if (shift) w |= MK_SHIFT;
  if (ctrl) w |= MK_CONTROL;
  return w;
}

void WebServices::pointerDown(int x, int y, bool leftButton, bool shift, bool ctrl) {
  if (menuTracker_) {
    if (menuTracker_->pointerPressed(menu_->hitAt(x, y, menuTracker_->openPopup()), leftButton))
      showMenu();
    closeMenuIfDone();
    return;
  }
  if (aboutTracker_) {
    if (aboutTracker_->pointerPressed(onOk(x, y), leftButton)) showAbout();
    closeAboutIfDone();
    return;
  }
  if (!leftButton || windowDestroyed()) return;
  if (!captured_ && y < kStrip) {
    int popup = menu_ ? menu_->popupAt(x, y) : -1;
    if (popup >= 0) openMenu(popup, -1);
    return;
  }
  buttonDown_ = true;
  post(WM_LBUTTONDOWN, mouseWParam(true, shift, ctrl), makeLParam(x, y - kStrip));
}

void WebServices::pointerMove(int x, int y, bool shift, bool ctrl) {
  if (menuTracker_) {
    if (menuTracker_->pointerMoved(menu_->hitAt(x, y, menuTracker_->openPopup()))) showMenu();
    return;
  }
  if (aboutTracker_) return;
  const int cy = y - kStrip;
  bool inClient =
      x >= 0 && x < description_.clientWidth && cy >= 0 && cy < description_.clientHeight;
  if (captured_ || inClient)
    post(WM_MOUSEMOVE, mouseWParam(buttonDown_, shift, ctrl), makeLParam(x, cy));
}

void WebServices::pointerUp(int x, int y, bool leftButton, bool shift, bool ctrl) {
  if (menuTracker_) {
    if (menuTracker_->pointerReleased(menu_->hitAt(x, y, menuTracker_->openPopup()), leftButton))
      showMenu();
    closeMenuIfDone();
    return;
  }
  if (aboutTracker_) {
    if (aboutTracker_->pointerReleased(onOk(x, y), leftButton)) showAbout();
    closeAboutIfDone();
    return;
  }
  if (!leftButton) return;
  const int cy = y - kStrip;
  bool wasDown = buttonDown_;
  buttonDown_ = false;
  if (captured_ || wasDown || cy >= 0)
    post(WM_LBUTTONUP, mouseWParam(false, shift, ctrl), makeLParam(x, cy));
}

void WebServices::key(bool down, int vk, int character, int unshifted, bool alt, bool ctrl,
                      bool repeat) {
  if (vk <= 0 || vk > 0xFF) return;
  if (menuTracker_) {
    if (down && menuTracker_->keyPressed(vk, unshifted)) showMenu();
    closeMenuIfDone();
    return;
  }
  if (aboutTracker_) {
    if (down && aboutTracker_->keyPressed(vk)) showAbout();
    closeAboutIfDone();
    return;
  }
  // Releasing Alt itself still counts as a system key, as it was pressed as one.
  bool system = alt || vk == VK_MENU;
  LParam info = 1;
  if (alt) info |= LParam{1} << 29;
  if (!down || repeat) info |= LParam{1} << 30;
  if (!down) info |= LParam{1} << 31;
  std::uint32_t message =
      down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  post(message, static_cast<WParam>(vk), info);
  if (down && !ctrl && character > 0 && character < 256)
    post(alt ? WM_SYSCHAR : WM_CHAR, static_cast<WParam>(character), info);
}

void WebServices::activate(bool active) {
  if (!active) {
    if (menuTracker_) {
      menuTracker_->cancel();
      closeMenuIfDone();
    }
  }
  post(WM_ACTIVATE, static_cast<WParam>(active ? WA_ACTIVE : WA_INACTIVE), 0);
  if (active) {
    presentAll();
    post(WM_PAINT, 0, 0);
  }
}

// ---- the menu ----

void WebServices::openMenu(int popup, int hotItem) {
  if (!menu_ || windowDestroyed()) return;
  menuTracker_ = std::make_unique<MenuTracker>(menu_->model(), popup, hotItem);
  showMenu();
}

void WebServices::showMenu() {
  const int open = menuTracker_->openPopup();
  menu_->drawStrip(strip_, open);
  HalfOpenRect d = menu_->dropDownRect(open);
  if (!dropDown_ || dropDown_->width() != d.width() || dropDown_->height() != d.height())
    dropDown_ = std::make_unique<SoftwareCanvas>(d.width(), d.height());
  menu_->drawDropDown(*dropDown_, open, menuTracker_->hotItem());
  presentAll();
  pagePut(dropDown_->pixels(), d.width(), HalfOpenRect{0, 0, d.width(), d.height()}, d.left, d.top);
}

void WebServices::closeMenuIfDone() {
  if (!menuTracker_ || !menuTracker_->done()) return;
  const int chosen = menuTracker_->command();
  menuTracker_.reset();
  menu_->drawStrip(strip_, -1);
  presentAll();
  if (chosen) post(WM_COMMAND, static_cast<WParam>(chosen), 0);
}

// ---- the About box ----

void WebServices::showAboutBox() {
  if (windowDestroyed() || !menu_ || aboutTracker_) return;
  aboutBox_ =
      std::make_unique<AboutBox>(description_.about, menu_->font(), largeIconOf(description_));
  aboutFace_ = std::make_unique<SoftwareCanvas>(aboutBox_->width(), aboutBox_->height());
  // Dialog positions count from the owner's client area.
  HalfOpenRect place = AboutBox::toPixels(description_.about.box);
  aboutPlace_ = HalfOpenRect{place.left, kStrip + place.top, place.left + aboutBox_->width(),
                             kStrip + place.top + aboutBox_->height()};
  aboutTracker_ = std::make_unique<AboutBoxTracker>(aboutProc_);
  showAbout();
  closeAboutIfDone();
}

bool WebServices::onOk(int x, int y) const {
  const HalfOpenRect& ok = aboutBox_->okButton();
  return inside(ok, x - aboutPlace_.left, y - aboutPlace_.top);
}

void WebServices::showAbout() {
  aboutBox_->draw(*aboutFace_, aboutTracker_->okPressed());
  pagePut(aboutFace_->pixels(), aboutFace_->width(),
          HalfOpenRect{0, 0, aboutFace_->width(), aboutFace_->height()}, aboutPlace_.left,
          aboutPlace_.top);
}

void WebServices::closeAboutIfDone() {
  if (!aboutTracker_ || !aboutTracker_->done()) return;
  aboutTracker_.reset();
  aboutFace_.reset();
  aboutBox_.reset();
  presentAll();
}

// ---- Services ----

std::uint32_t WebServices::timeGetTime() {
  if (clock_) return *clock_;
  return pageClockMs();
}

void WebServices::playWave(int id, const std::uint8_t* wav, std::size_t size) {
  sounds_.push_back(id);
  pagePlayWave(id, wav, size);
}

void WebServices::stopWave() {
  pageStopWave();
}

void WebServices::setCapture() {
  captured_ = true;
}

void WebServices::releaseCapture() {
  captured_ = false;
}

void WebServices::messageBox(const char* text, const char* caption) {
  std::fprintf(stderr, "kembrik: %s: %s\n", caption, text);
  pageAlert(caption, text);
}

void WebServices::setMenuItemText(int command, const char* text) {
  if (!menu_) return;
  menu_->model().setItemText(command, text);
  menu_->drawStrip(strip_, menuTracker_ ? menuTracker_->openPopup() : -1);
  presentStrip();
}

void WebServices::windowGone() {
  posted_.clear();
  captured_ = false;
  pageWindowGone();
}

LResult WebServices::defWindowProc(const Message& msg) {
  switch (msg.message) {
    case WM_CLOSE:
      destroyWindow();
      return 0;
    case WM_SYSCHAR: {
      // Alt + a popup's mnemonic opens that popup from the keyboard.
      int popup =
          menu_ ? menu_->model().popupWithMnemonic(static_cast<char>(msg.wParam & 0xFF)) : -1;
      if (popup >= 0 && !windowDestroyed()) openMenu(popup, 0);
      return 0;
    }
    default:
      return 0;
  }
}
