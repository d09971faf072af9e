/*
 * Runs a drawn window inside a browser page. Pointer and key input goes to the open menu first,
 * then to the About box, and reaches the window itself only when neither is open. A tracker's
 * existence marks its menu or box as open, so the handlers redraw first and then drop the tracker
 * once it reports done. In the other direction, the menu strip and the client area are put on the
 * page as separate pictures, the client kStrip pixels lower, and a drop-down or the About box is
 * put over them.
 */
#include "platform/web/web_services.h"

#include <emscripten.h>

#include <cstdio>

#include "platform/software/drawn_window/present_boxes.h"
#include "platform/web/web_page.h"

namespace {

constexpr int kStrip = MenuBar::kHeight;

// A put costs the page about as much as this many more pixels in one (Chromium,
// software canvas: some 1.2 us a put, 0.13 ns a pixel); taken low, as the
// browser's compositing later pays for the added pixels again.
constexpr long kPutCost = 4096;

bool inside(const HalfOpenRect& r, int x, int y) {
  // Right and bottom are exclusive: a rectangle from 10 to 20 holds x = 19 but not x = 20.
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

WebServices::WebServices(WindowDescription window, std::string settingsPath)
    : DrawnWindow(std::move(window), std::move(settingsPath)) {}

WebServices::~WebServices() = default;

void WebServices::openWindow() {
  // Sizing comes first because it allocates the page's picture and fills it with black, which
  // would wipe anything presented earlier.
  pageSizeCanvas(areaWidth(), areaHeight(), description_.title.c_str());
  createMenuBar();
  presentAll();
}

// ---- presenting ----

void WebServices::presentStrip() {
  pagePut(strip_.pixels(), strip_.width(), HalfOpenRect{0, 0, strip_.width(), kStrip}, 0, 0);
}

void WebServices::presentClient(const HalfOpenRect& rect) {
  pagePut(client_.surface().pixels(), clientWidth(), rect, 0, kStrip);
}

void WebServices::presentAll() {
  presentStrip();
  presentClient(HalfOpenRect{0, 0, clientWidth(), clientHeight()});
}

void WebServices::presentChanged(const std::vector<HalfOpenRect>& changed) {
  // All rectangles are drawn before the first is shown, since a joined box may also cover parts of
  // others in the list; showing inside this loop could put stale pixels on the canvas.
  for (const HalfOpenRect& r : changed)
    pageDraw(client_.surface().pixels(), clientWidth(), r, 0, kStrip);
  for (const HalfOpenRect& r : joinPresentBoxes(changed, kPutCost))
    pageShow(HalfOpenRect{r.left, kStrip + r.top, r.right, kStrip + r.bottom});
}

// ---- events ----

std::vector<int> WebServices::takeSounds() {
  std::vector<int> taken;
  taken.swap(sounds_);
  return taken;
}

void WebServices::pointerDown(int x, int y, bool leftButton, bool shift, bool ctrl) {
  if (menuTracker_) {
    if (menuTracker_->pointerPressed(menuBar().hitAt(x, y, menuTracker_->openPopup()), leftButton))
      showMenu();
    // Must follow the redraw: closing destroys the tracker that showMenu dereferences.
    closeMenuIfDone();
    return;
  }
  if (aboutTracker_) {
    if (aboutTracker_->pointerPressed(onOk(x, y), leftButton)) showAbout();
    closeAboutIfDone();
    return;
  }
  // The trackers above are told of every button, but the window hears only the left one.
  if (leftButton) leftButtonPressed(x, y, PointerKeys{shift, ctrl});
}

void WebServices::pointerMove(int x, int y, bool shift, bool ctrl) {
  if (menuTracker_) {
    if (menuTracker_->pointerMoved(menuBar().hitAt(x, y, menuTracker_->openPopup()))) showMenu();
    return;
  }
  // The box swallows moves, so nothing beneath it reacts to the pointer.
  if (aboutTracker_) return;
  pointerMoved(x, y, PointerKeys{shift, ctrl});
}

void WebServices::pointerUp(int x, int y, bool leftButton, bool shift, bool ctrl) {
  if (menuTracker_) {
    if (menuTracker_->pointerReleased(menuBar().hitAt(x, y, menuTracker_->openPopup()), leftButton))
      showMenu();
    closeMenuIfDone();
    return;
  }
  if (aboutTracker_) {
    if (aboutTracker_->pointerReleased(onOk(x, y), leftButton)) showAbout();
    closeAboutIfDone();
    return;
  }
  if (leftButton) leftButtonReleased(x, y, PointerKeys{shift, ctrl});
}

void WebServices::key(bool down, int vk, int character, int unshifted, bool alt, bool ctrl,
                      bool repeat) {
  // Virtual key codes fit in one byte; zero and anything outside 1 to 255 is dropped before a
  // tracker or the window sees it.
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
  KeyEvent key;
  key.down = down;
  key.virtualKey = vk;
  key.repeat = repeat;
  key.alt = alt;
  key.ctrl = ctrl;
  // A release carries no character, so text is taken from presses alone.
  key.character = down ? character : 0;
  keyEvent(key);
}

void WebServices::activate(bool active) {
  if (!active) {
    // An open menu is cancelled before the deactivation message is posted; the About box stays
    // open.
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
  if (!hasMenuBar() || windowDestroyed()) return;
  menuTracker_ = std::make_unique<MenuTracker>(menuBar().model(), popup, hotItem);
  showMenu();
}

int WebServices::shownPopup() const {
  return menuTracker_ ? menuTracker_->openPopup() : -1;
}

// Needs a live menuTracker_. The whole window is presented before the drop-down, which erases the
// previous popup when the user moves to another one.
void WebServices::showMenu() {
  drawOpenMenu(*menuTracker_);
  const HalfOpenRect d = dropDownPlace();
  presentAll();
  pagePut(dropDown().pixels(), d.width(), HalfOpenRect{0, 0, d.width(), d.height()}, d.left, d.top);
}

void WebServices::closeMenuIfDone() {
  if (!menuTracker_ || !menuTracker_->done()) return;
  // The command is read before the tracker goes, and the tracker goes before closeMenu, so
  // whatever the choice sets off already finds shownPopup() at -1.
  const int chosen = menuTracker_->command();
  menuTracker_.reset();
  closeMenu(chosen);
}

// ---- the About box ----

void WebServices::showAboutBox() {
  // A second request while the box is up is ignored, which keeps the running tracker and its
  // pressed state.
  if (windowDestroyed() || !hasMenuBar() || aboutTracker_) return;
  aboutBox_ = newAboutBox();
  aboutFace_ = std::make_unique<SoftwareCanvas>(aboutBox_->width(), aboutBox_->height());
  aboutPlace_ = aboutPlace(*aboutBox_);
  aboutTracker_ = std::make_unique<AboutBoxTracker>(aboutProc_);
  showAbout();
  // Covers a tracker that is already done when it has just been made.
  closeAboutIfDone();
}

// The button is kept in the box's own coordinates, so the box's place is subtracted first: with
// the box at left 100, window x 130 tests as 30. Call only while aboutBox_ exists.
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
  // Putting the strip and client again paints over the place where the box was.
  presentAll();
}

// ---- Services ----

std::uint32_t WebServices::timeGetTime() {
  // A clock value that has been set replaces the page's time, so callers see it unchanged until it
  // is set again.
  if (clock_) return *clock_;
  return pageClockMs();
}

void WebServices::playWave(int id, const std::uint8_t* wav, std::size_t size) {
  // The id is noted even if the page stays silent, and takeSounds hands over the list and leaves
  // it empty.
  sounds_.push_back(id);
  pagePlayWave(id, wav, size);
}

void WebServices::stopWave() {
  pageStopWave();
}

void WebServices::messageBox(const char* text, const char* caption) {
  std::fprintf(stderr, "kembrik: %s: %s\n", caption, text);
  pageAlert(caption, text);
}

void WebServices::letGoOfWindow() {
  pageWindowGone();
}
