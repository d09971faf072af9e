// The About box's rules on synthetic events: which keys and clicks press OK
// or cancel, what the dialog procedure hears, and when the box is done.
#include <gtest/gtest.h>

#include <vector>

#include "platform/about_box_tracker.h"
#include "platform/win_types.h"

namespace {

// A dialog procedure that ends the dialog on OK and Cancel, as the game's
// does, and notes every message.
struct Recorder {
  std::vector<Message> heard;
  bool ends = true;
  AboutBoxTracker::DialogProc proc() {
    return [this](const Message& m, int& endDialog) -> LResult {
      heard.push_back(m);
      if (ends && m.message == WM_COMMAND && (m.wParam == IDOK || m.wParam == IDCANCEL))
        endDialog = static_cast<int>(m.wParam);
      return 1;
    };
  }
};

TEST(AboutBoxTrackerTest, TheProcedureHearsInitDialogFirst) {
  Recorder r;
  AboutBoxTracker t(r.proc());
  ASSERT_EQ(r.heard.size(), 1u);
  EXPECT_EQ(r.heard[0].message, WM_INITDIALOG);
  EXPECT_FALSE(t.done());
  EXPECT_EQ(t.result(), 0);
}

// Enter and Esc end the box on their press; Space holds OK down and ends the
// box with OK on its release; other keys do nothing.
TEST(AboutBoxTrackerTest, Keys) {
  struct Case {
    int vk;
    int onPress;    // the result once the key is pressed
    bool held;      // OK shows pressed while the key is down
    int onRelease;  // the result once it is released
  };
  const Case cases[] = {
      {VK_RETURN, IDOK, false, IDOK}, {VK_ESCAPE, IDCANCEL, false, IDCANCEL},
      {VK_SPACE, 0, true, IDOK},      {'A', 0, false, 0},
      {VK_F6, 0, false, 0},           {0, 0, false, 0},
  };
  for (const Case& c : cases) {
    Recorder r;
    AboutBoxTracker t(r.proc());
    EXPECT_EQ(t.keyPressed(c.vk), c.held) << c.vk;
    EXPECT_EQ(t.result(), c.onPress) << c.vk;
    EXPECT_EQ(t.okPressed(), c.held) << c.vk;
    if (!t.done()) {
      EXPECT_EQ(t.keyReleased(c.vk), c.held) << c.vk;
      EXPECT_FALSE(t.okPressed()) << c.vk;
    }
    EXPECT_EQ(t.result(), c.onRelease) << c.vk;
    EXPECT_EQ(t.done(), c.onRelease != 0) << c.vk;
    ASSERT_EQ(r.heard.size(), c.onRelease ? 2u : 1u) << c.vk;
    if (c.onRelease) {
      EXPECT_EQ(r.heard[1].message, WM_COMMAND);
      EXPECT_EQ(r.heard[1].wParam, static_cast<WParam>(c.onRelease));
    }
  }
}

// A release without its press (the key went down before the box opened)
// chooses nothing.
TEST(AboutBoxTrackerTest, ASpaceReleasedWithoutItsPressDoesNothing) {
  Recorder r;
  AboutBoxTracker t(r.proc());
  EXPECT_FALSE(t.keyReleased(VK_SPACE));
  EXPECT_FALSE(t.done());
  EXPECT_EQ(r.heard.size(), 1u);
}

TEST(AboutBoxTrackerTest, OkPressesOnlyWhenTheLeftButtonGoesDownAndUpOverIt) {
  struct Case {
    const char* what;
    bool downOnOk, downLeft, upOnOk, upLeft;
    int result;
  };
  const Case cases[] = {
      {"down and up over OK", true, true, true, true, IDOK},
      {"up away from OK", true, true, false, true, 0},
      {"down away from OK", false, true, true, true, 0},
      {"the right button", true, false, true, false, 0},
      {"down left, up right", true, true, true, false, 0},
  };
  for (const Case& c : cases) {
    Recorder r;
    AboutBoxTracker t(r.proc());
    t.pointerPressed(c.downOnOk, c.downLeft);
    t.pointerReleased(c.upOnOk, c.upLeft);
    EXPECT_EQ(t.result(), c.result) << c.what;
  }
}

TEST(AboutBoxTrackerTest, TheButtonShowsPressedWhileHeld) {
  Recorder r;
  AboutBoxTracker t(r.proc());
  EXPECT_FALSE(t.pointerPressed(false, true));
  EXPECT_FALSE(t.okPressed());
  EXPECT_TRUE(t.pointerPressed(true, true));
  EXPECT_TRUE(t.okPressed());
  EXPECT_TRUE(t.pointerReleased(false, true));  // let go elsewhere: drawn up again
  EXPECT_FALSE(t.okPressed());
  EXPECT_FALSE(t.done());
  EXPECT_FALSE(t.pointerReleased(true, true));  // not pressed any more
  EXPECT_FALSE(t.done());
}

TEST(AboutBoxTrackerTest, CancelEndsWithCancel) {
  Recorder r;
  AboutBoxTracker t(r.proc());
  t.cancel();
  EXPECT_EQ(t.result(), IDCANCEL);
}

TEST(AboutBoxTrackerTest, TheProcedureDecidesWhenTheBoxEnds) {
  Recorder r;
  r.ends = false;
  AboutBoxTracker t(r.proc());
  t.keyPressed(VK_RETURN);
  EXPECT_FALSE(t.done());
  EXPECT_EQ(r.heard.size(), 2u);

  AboutBoxTracker plain(nullptr);  // no procedure: any choice ends it
  plain.keyPressed(VK_ESCAPE);
  EXPECT_EQ(plain.result(), IDCANCEL);
}

}  // namespace
