/*
 * Turns a backend's pointer and key events into queued messages and keeps the pictures the backend
 * shows. Input handlers post to the queue, peekMessage hands messages out one at a time, and
 * defWindowProc deals with closing and the menu's mnemonics. Painting goes into one lasting client
 * canvas, whose changed rectangles endPaint passes on to the backend. createMenuBar has to run
 * before a menu is drawn open or an About box is made, since both use the menu bar's object
 * directly.
 */
#include "platform/software/drawn_window/drawn_window.h"

#include <cstdio>

#include "platform/software/canvas/software_font.h"
#include "platform/software/drawn_window/window_icon.h"

namespace {

constexpr int kStrip = MenuBar::kHeight;

// The menu bar's and the About box's font: a plain sans at a desktop's usual
// menu size.
constexpr const char* kUiFace = "Arial";
constexpr int kUiFontHeight = 15;

}  // namespace

// The description is moved into its member first, and the canvases take their sizes from that
// member, not from the emptied parameter. This relies on description_ being declared before
// client_ and strip_.
DrawnWindow::DrawnWindow(WindowDescription window, std::string settingsPath)
    : SoftwareServices(std::move(settingsPath)),
      description_(std::move(window)),
      client_(description_.clientWidth, description_.clientHeight),
      strip_(description_.clientWidth, kStrip) {}

DrawnWindow::~DrawnWindow() = default;

// ---- the message queue ----

void DrawnWindow::post(std::uint32_t message, WParam wParam, LParam lParam) {
  if (windowDestroyed()) return;
  posted_.push_back(Message{message, wParam, lParam});
}

bool DrawnWindow::peekMessage(Message& msg) {
  // The backend is asked for events only once the queue has run dry, so messages already waiting
  // keep their turn. Pumping may post nothing, hence the second test.
  if (posted_.empty()) pumpEvents();
  if (posted_.empty()) return false;
  msg = posted_.front();
  posted_.pop_front();
  if (logMessages_)
    std::fprintf(stderr, "kembrik: message 0x%04x wParam 0x%lx lParam 0x%lx\n",
                 static_cast<unsigned>(msg.message), static_cast<unsigned long>(msg.wParam),
                 static_cast<unsigned long>(msg.lParam));
  return true;
}

void DrawnWindow::windowGone() {
  posted_.clear();
  // captureMouse(false) has to reach the backend while it still holds its window, so this comes
  // before letGoOfWindow.
  if (captured_) releaseCapture();
  letGoOfWindow();
}

// ---- pointer and keys ----

WParam DrawnWindow::mouseWParam(bool buttonDown, PointerKeys keys) const {
  WParam w = buttonDown ? MK_LBUTTON : 0;
  if (keys.shift) w |= MK_SHIFT;
  if (keys.ctrl) w |= MK_CONTROL;
  return w;
}

bool DrawnWindow::inClient(int x, int y) const {
  // The strip test matters when the strip lies over the client area: with clientTop() at 0 and the
  // strip showing, rows 0 to kHeight - 1 are within the client bounds but belong to the strip.
  return x >= 0 && x < description_.clientWidth && y >= 0 && y < description_.clientHeight &&
         !onStrip(y);
}

void DrawnWindow::leftButtonPressed(int x, int windowY, PointerKeys keys) {
  if (windowDestroyed()) return;
  const int y = windowY - clientTop();
  // While the mouse is captured, a press on the strip goes to the capture's holder and opens no
  // menu. Otherwise the strip swallows the press, even where it hits no title.
  if (!captured_ && onStrip(y)) {
    const int popup = menu_ ? menu_->popupAt(x, windowY) : -1;
    if (popup >= 0) openMenu(popup, -1);
    return;
  }
  // Remembered so that later moves carry MK_LBUTTON and the release can be matched to this press.
  buttonDown_ = true;
  post(WM_LBUTTONDOWN, mouseWParam(true, keys), makeLParam(x, y));
}

void DrawnWindow::pointerMoved(int x, int windowY, PointerKeys keys) {
  const int y = windowY - clientTop();
  // Under capture the coordinates may be negative or beyond the client size, as y is counted from
  // the client area's top.
  if (captured_ || inClient(x, y))
    post(WM_MOUSEMOVE, mouseWParam(buttonDown_, keys), makeLParam(x, y));
}

void DrawnWindow::leftButtonReleased(int x, int windowY, PointerKeys keys) {
  const int y = windowY - clientTop();
  const bool wasDown = buttonDown_;
  buttonDown_ = false;
  // A release that follows a heard press is posted even if the pointer has since moved onto the
  // strip, so the window procedure is not left with a button held down. A release on the strip
  // with neither press nor capture is dropped.
  if (captured_ || wasDown || !onStrip(y))
    post(WM_LBUTTONUP, mouseWParam(false, keys), makeLParam(x, y));
}

void DrawnWindow::keyEvent(const KeyEvent& key) {
  if (key.virtualKey <= 0 || key.virtualKey > 0xFF) return;
  // The vector is reused between keys and translate appends to it, so without this the previous
  // key's messages would be posted again.
  keyMessages_.clear();
  keys_.translate(key, keyMessages_);
  for (const Message& m : keyMessages_) post(m.message, m.wParam, m.lParam);
}

void DrawnWindow::setCapture() {
  captured_ = true;
  captureMouse(true);
}

void DrawnWindow::releaseCapture() {
  captured_ = false;
  captureMouse(false);
}

// ---- the window's own messages ----

LResult DrawnWindow::defWindowProc(const Message& msg) {
  switch (msg.message) {
    case WM_CLOSE:
      destroyWindow();
      return 0;
    case WM_SYSKEYDOWN:
      // Posted and not acted on here, so that the window procedure sees WM_CLOSE first. F4 arrives
      // as a system key only with Alt held and Ctrl up.
      if (msg.wParam == VK_F4) post(WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSCHAR: {
      // Alt + a popup's mnemonic opens that popup from the keyboard.
      const int popup =
          menu_ ? menu_->model().popupWithMnemonic(static_cast<char>(msg.wParam & 0xFF)) : -1;
      // Opened from the keyboard, the menu starts with item 0 highlighted; a mouse press passes -1
      // for none.
      if (popup >= 0 && !windowDestroyed()) openMenu(popup, 0);
      return 0;
    }
    default:
      return 0;
  }
}

// ---- painting ----

Canvas& DrawnWindow::beginPaint() {
  return client_;
}

void DrawnWindow::endPaint() {
  const std::vector<HalfOpenRect> changed = client_.takeChanged();
  if (!changed.empty()) presentChanged(changed);
}

// ---- the menu bar ----

void DrawnWindow::createMenuBar() {
  menu_ = std::make_unique<MenuBar>(description_.menu, description_.clientWidth,
                                    createSoftwareFont(kUiFace, kUiFontHeight));
  drawStrip(-1);
  client_.surface().fill(0);
}

void DrawnWindow::drawStrip(int openPopup) {
  if (menu_) menu_->drawStrip(strip_, openPopup);
}

void DrawnWindow::setMenuItemText(int command, const char* text) {
  if (!menu_) return;
  menu_->model().setItemText(command, text);
  // Redrawn with the popup now shown, so that an open menu's title keeps its highlight.
  drawStrip(shownPopup());
  presentStrip();
}

void DrawnWindow::drawOpenMenu(const MenuTracker& tracker) {
  const int open = tracker.openPopup();
  drawStrip(open);
  dropDownPlace_ = menu_->dropDownRect(open);
  const HalfOpenRect& d = dropDownPlace_;
  // The canvas is kept while the size stays the same, as when only the hot item moves, and
  // replaced when another popup or a changed label needs a different size.
  if (!dropDown_ || dropDown_->width() != d.width() || dropDown_->height() != d.height())
    dropDown_ = std::make_unique<SoftwareCanvas>(d.width(), d.height());
  menu_->drawDropDown(*dropDown_, open, tracker.hotItem());
}

void DrawnWindow::closeMenu(int command) {
  // The closed strip must be drawn before the window is presented, or the title would still show
  // highlighted. The command is only queued, so it is handled after the menu has gone from view.
  drawStrip(-1);
  presentAll();
  if (command) post(WM_COMMAND, static_cast<WParam>(command), 0);
}

// ---- the About box ----

std::unique_ptr<AboutBox> DrawnWindow::newAboutBox() const {
  // The box keeps references to this window's description and to the menu bar's font, so it must
  // not outlive either.
  return std::make_unique<AboutBox>(description_.about, menu_->font(), largeIconOf(description_));
}

HalfOpenRect DrawnWindow::aboutPlace(const AboutBox& box) const {
  const HalfOpenRect place = AboutBox::toPixels(description_.about.box);
  return HalfOpenRect{place.left, clientTop() + place.top, place.left + box.width(),
                      clientTop() + place.top + box.height()};
}
