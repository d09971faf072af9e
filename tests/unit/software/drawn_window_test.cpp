// The drawn window's own rules, which the SDL and browser backends share: the
// pointer in window pixels becoming the client area's mouse messages (or a
// menu opened from the strip), and what the window does with its own messages.
#include "platform/software/drawn_window/drawn_window.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSound = 32773;
constexpr int kAbout = 104;
// Window y less this height is client y while the strip sits above the client area.
constexpr int kStrip = MenuBar::kHeight;

// Popups are numbered in this order, Options 0 and Help 1. The letter after each & is the mnemonic
// the Alt test types.
WindowDescription testWindow() {
  WindowDescription w;
  w.title = "drawn window test";
  w.clientWidth = 288;
  w.clientHeight = 576;
  w.menu = {{"&Options", {{"Toggle Sound on/off", kSound}}}, {"&Help", {{"&About ...", kAbout}}}};
  return w;
}

// A backend that only notes what the drawn window asks of it.
class NotingWindow : public DrawnWindow {
 public:
  NotingWindow() : DrawnWindow(testWindow(), "") {
    createMenuBar();
    // Notes only what reaches the procedure directly. Posted messages wait in the queue until
    // taken() removes them, and taken() does not dispatch them.
    setWindowProc([this](const Message& m) {
      heard.push_back(m.message);
      return 0;
    });
  }

  // Empties the queue, so a second call returns only what was posted since the first.
  std::vector<Message> taken() {
    std::vector<Message> all;
    Message m;
    while (peekMessage(m)) all.push_back(m);
    return all;
  }
  const MenuModel& model() const { return menuBar().model(); }
  using DrawnWindow::closeMenu;

  std::vector<std::pair<int, int>> menusOpened;  // popup, hot item
  // Each request to the backend in order, true to take the mouse and false to release it.
  std::vector<bool> captures;
  std::vector<std::uint32_t> heard;  // by the window procedure
  int stripsShown = 0;
  bool letGo = false;
  // Full screen: the strip over the client area's top, shown or not.
  bool overlaid = false;
  bool stripShown = true;

  std::uint32_t timeGetTime() override { return 0; }
  void playWave(int, const std::uint8_t*, std::size_t) override {}
  void stopWave() override {}
  void messageBox(const char*, const char*) override {}
  void showAboutBox() override {}

 private:
  // Nothing is really opened, so no menu stands between the window and the next pointer event.
  void openMenu(int popup, int hotItem) override { menusOpened.emplace_back(popup, hotItem); }
  void presentStrip() override { ++stripsShown; }
  void presentChanged(const std::vector<HalfOpenRect>&) override {}
  void presentAll() override {}
  void captureMouse(bool on) override { captures.push_back(on); }
  void letGoOfWindow() override { letGo = true; }
  // With the strip overlaid, the client area starts at the window's top and client y equals window
  // y.
  int clientTop() const override { return overlaid ? 0 : kStrip; }
  bool stripVisible() const override { return !overlaid || stripShown; }
};

// One pointer event in window pixels (y = 0 at the top of the strip).
struct PointerStep {
  // Capture is no pointer event: it makes the test call setCapture() at that point in the sequence
  // and ignores x, y and keys.
  enum Kind { Press, Move, Release, Capture } kind;
  int x = 0, y = 0;
  PointerKeys keys{};
};

struct Posted {
  std::uint32_t message;
  WParam wParam;
  int x, y;  // client coordinates, as lParam carries them
};

// Expected positions are packed the same way as the window's, so negative coordinates can be
// compared without unpacking them.
LParam at(int x, int y) {
  return makeLParam(x, y);
}

TEST(DrawnWindow, PointerEventsBecomeTheClientAreasMouseMessages) {
  using K = PointerStep;
  struct Case {
    const char* what;
    std::vector<PointerStep> steps;
    std::vector<Posted> posted;
    std::vector<std::pair<int, int>> menus;
  };
  // The strip is 20 high, so a press at y = 80 arrives as 60, and a captured move at y = 2 as -18.
  // The client area is 288 by 576: x = 300 lies past its right edge, and kStrip + 576 is the first
  // row below it. A popup opened by the pointer has hot item -1, meaning none.
  const Case cases[] = {
      {"a press in the client area",
       {{K::Press, 50, 80}},
       {{WM_LBUTTONDOWN, MK_LBUTTON, 50, 60}},
       {}},
      {"Shift and Ctrl in wParam",
       {{K::Press, 10, 30, {true, true}}},
       {{WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT | MK_CONTROL, 10, 10}},
       {}},
      {"a press on a popup's title opens that popup", {{K::Press, 5, 10}}, {}, {{0, -1}}},
      {"a press in the strip beside the titles does nothing", {{K::Press, 280, 10}}, {}, {}},
      {"moves off the client area go unheard",
       {{K::Move, 300, 80}, {K::Move, 10, 10}, {K::Move, 10, kStrip + 576}},
       {},
       {}},
      {"a move in the client area with the button held",
       {{K::Press, 50, 80}, {K::Move, 60, 90, {true, false}}},
       {{WM_LBUTTONDOWN, MK_LBUTTON, 50, 60}, {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 60, 70}},
       {}},
      {"captured, moves anywhere arrive as negative coordinates",
       {{K::Capture}, {K::Move, -7, 2}},
       {{WM_MOUSEMOVE, 0, -7, 2 - kStrip}},
       {}},
      {"captured, a press on a title goes to the client area",
       {{K::Capture}, {K::Press, 5, 10}},
       {{WM_LBUTTONDOWN, MK_LBUTTON, 5, 10 - kStrip}},
       {}},
      {"the release of a press is heard wherever it happens",
       {{K::Press, 50, 80}, {K::Release, 5, 5}},
       {{WM_LBUTTONDOWN, MK_LBUTTON, 50, 60}, {WM_LBUTTONUP, 0, 5, 5 - kStrip}},
       {}},
      {"a release over the strip without a press is not", {{K::Release, 5, 10}}, {}, {}},
      {"a release over the client area without a press is",
       {{K::Release, 50, 80}},
       {{WM_LBUTTONUP, 0, 50, 60}},
       {}},
  };
  for (const Case& c : cases) {
    // The window remembers a capture and a held button, so each case needs its own.
    NotingWindow w;
    for (const PointerStep& s : c.steps) {
      if (s.kind == K::Press) w.leftButtonPressed(s.x, s.y, s.keys);
      if (s.kind == K::Move) w.pointerMoved(s.x, s.y, s.keys);
      if (s.kind == K::Release) w.leftButtonReleased(s.x, s.y, s.keys);
      if (s.kind == K::Capture) w.setCapture();
    }
    const std::vector<Message> got = w.taken();
    // Stops before the loop below could index past the shorter list.
    ASSERT_EQ(got.size(), c.posted.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].message, c.posted[i].message) << c.what << " #" << i;
      EXPECT_EQ(got[i].wParam, c.posted[i].wParam) << c.what << " #" << i;
      EXPECT_EQ(got[i].lParam, at(c.posted[i].x, c.posted[i].y)) << c.what << " #" << i;
    }
    EXPECT_EQ(w.menusOpened, c.menus) << c.what;
  }
}

TEST(DrawnWindow, AStripOverTheClientAreaTakesThePointerOnlyWhileShown) {
  NotingWindow hidden;
  // The strip lies over the client area but is not shown, so (5, 10) belongs to the client area
  // and keeps its coordinates.
  hidden.overlaid = true;
  hidden.stripShown = false;
  hidden.pointerMoved(5, 10, {});
  hidden.leftButtonPressed(5, 10, {});
  std::vector<Message> got = hidden.taken();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].lParam, at(5, 10));
  EXPECT_EQ(got[1].message, WM_LBUTTONDOWN);
  EXPECT_EQ(got[1].lParam, at(5, 10));
  EXPECT_TRUE(hidden.menusOpened.empty());

  NotingWindow shown;
  shown.overlaid = true;
  shown.pointerMoved(5, 10, {});  // over the strip: the client area hears nothing
  shown.pointerMoved(5, 30, {});  // below it
  // The press opens the popup instead of reaching the client area, so the release that follows
  // over the strip goes unheard too.
  shown.leftButtonPressed(5, 10, {});
  shown.leftButtonReleased(5, 10, {});
  got = shown.taken();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(got[0].lParam, at(5, 30));
  EXPECT_EQ(shown.menusOpened, (std::vector<std::pair<int, int>>{{0, -1}}));
}

TEST(DrawnWindow, AltAndAPopupsMnemonicOpensItsMenu) {
  NotingWindow w;
  // Capital and small letters both match. The x is no popup's mnemonic and opens nothing, so four
  // characters give three menus. A menu opened by key starts with item 0 hot, unlike one opened by
  // the pointer.
  for (char c : {'h', 'H', 'o', 'x'}) w.defWindowProc(Message{WM_SYSCHAR, WParam(c), 0});
  w.defWindowProc(Message{WM_CHAR, WParam('h'), 0});  // without Alt, only a character
  const std::vector<std::pair<int, int>> opened = {{1, 0}, {1, 0}, {0, 0}};
  EXPECT_EQ(w.menusOpened, opened);
}

TEST(DrawnWindow, AltF4AsksToCloseAndCloseDestroysTheWindow) {
  NotingWindow w;
  // Gives the destruction below a capture to release.
  w.setCapture();
  // Alt+F4 only posts WM_CLOSE. The window lives on until that message is itself handed to
  // defWindowProc, so a program can answer it first.
  w.defWindowProc(Message{WM_SYSKEYDOWN, WParam(VK_F4), 0});
  w.defWindowProc(Message{WM_KEYDOWN, WParam(VK_F4), 0});  // F4 alone is a key like any
  std::vector<Message> got = w.taken();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_CLOSE);

  // Left waiting on purpose, to show that destroying the window empties the queue.
  w.post(WM_PAINT, 0, 0);
  w.defWindowProc(got[0]);
  EXPECT_TRUE(w.windowDestroyed());
  // WM_DESTROY reaches the procedure by a direct call, not through the queue.
  EXPECT_EQ(w.heard, std::vector<std::uint32_t>{WM_DESTROY});
  EXPECT_TRUE(w.letGo);
  EXPECT_EQ(w.captures, (std::vector<bool>{true, false})) << "the capture goes with the window";
  // What was waiting goes, and a destroyed window hears nothing more.
  w.leftButtonPressed(50, 80, {});
  w.post(WM_PAINT, 0, 0);
  EXPECT_TRUE(w.taken().empty());
  w.defWindowProc(Message{WM_SYSCHAR, WParam('h'), 0});
  EXPECT_TRUE(w.menusOpened.empty());
}

TEST(DrawnWindow, AMenuItemsNewTextIsShownInTheStrip) {
  NotingWindow w;
  // The text is kept with its & in the model, and one change redraws the strip exactly once.
  w.setMenuItemText(kSound, "Sound &off");
  EXPECT_EQ(w.model().itemText(kSound), "Sound &off");
  EXPECT_EQ(w.stripsShown, 1);
}

TEST(DrawnWindow, AClosedMenuPostsTheCommandChosen) {
  NotingWindow w;
  // Command 0 stands for no choice and posts nothing, so the one message found below comes from
  // the second call.
  w.closeMenu(0);  // closed without a choice
  w.closeMenu(kAbout);
  const std::vector<Message> got = w.taken();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_COMMAND);
  EXPECT_EQ(got[0].wParam, WParam(kAbout));
}

}  // namespace
