// The menu's rules on synthetic events: keys, mnemonics and pointer hits
// open, move through, choose from and close a menu the way a desktop menu
// does, and say when the picture must change.
#include <gtest/gtest.h>

#include <vector>

#include "platform/label_text.h"
#include "platform/menu_model.h"
#include "platform/menu_tracker.h"
#include "platform/win_types.h"

namespace {

// The tests build a small MenuModel, start a MenuTracker on one of its popups with a chosen hot
// item, and feed it keys or pointer hits made by hand, so no window is needed. Afterwards they
// read done, command, openPopup and hotItem. An index of -1 means no popup or no item, and command
// 0 means that nothing was chosen, so the items' commands must not be 0. The calls that return a
// bool say whether the picture must be drawn again, which is separate from whether the menu has
// closed.
constexpr int kSound = 32773;
constexpr int kAbout = 104;
// Each command is one more than its item's index in the View popup, so a result that mixed up
// index and command would fail: kTwo is 2 at index 1.
constexpr int kOne = 1, kTwo = 2, kThree = 3;

// The game's two popups and a third of three items, for moving around.
MenuModel makeModel() {
  // The sound item has no '&' on purpose, for the lookups that must fail. The letter o marks both
  // the Options title and the item One, which works because titles and items are looked up
  // separately.
  return MenuModel({
      {"&Options", {{"Toggle Sound on/off", kSound}}},
      {"&Help", {{"&About ...", kAbout}}},
      {"&View", {{"&One", kOne}, {"T&wo", kTwo}, {"Th&ree", kThree}}},
  });
}

// These are positions in the list given to makeModel and must follow its order.
constexpr int kOptions = 0, kHelp = 1, kView = 2;

MenuHit title(int popup) {
  return MenuHit{popup, -1, false};
}
// An item hit names no popup; its index counts within whichever popup is open at the time.
MenuHit item(int index) {
  return MenuHit{-1, index, true};
}
// Both hits name neither title nor item, so the last field alone separates the drop-down's own
// area, where a press keeps the menu open, from the rest, where it closes it.
const MenuHit kInDropDown{-1, -1, true};
const MenuHit kElsewhere{-1, -1, false};

TEST(MenuLabels, MnemonicIsTheCharacterAfterASingleAmpersand) {
  struct Case {
    const char* label;
    char mnemonic;
  };
  // A doubled '&' is passed over as a pair, so in "A&&&Bc" the third one marks B, and the answer
  // is in lower case, 'b'. A last '&' with nothing after it gives 0.
  const Case cases[] = {
      {"&Options", 'o'}, {"T&wo", 'w'},     {"Toggle Sound on/off", 0},
      {"A&&B", 0},       {"A&&&Bc", 'b'},   {"trailing&", 0},
      {"", 0},           {"&1 first", '1'}, {"&About ...", 'a'},
  };
  for (const Case& c : cases) EXPECT_EQ(mnemonicOf(c.label), c.mnemonic) << c.label;
}

TEST(MenuModelTest, FindsPopupsAndItemsByMnemonicInEitherCase) {
  const MenuModel model = makeModel();
  EXPECT_EQ(model.popupWithMnemonic('o'), kOptions);
  EXPECT_EQ(model.popupWithMnemonic('H'), kHelp);
  EXPECT_EQ(model.popupWithMnemonic('x'), -1);
  // Character 0 comes with keys that type nothing, and must not match a label whose mnemonic is
  // also 0.
  EXPECT_EQ(model.popupWithMnemonic(0), -1);
  EXPECT_EQ(model.itemWithMnemonic(kHelp, 'a'), 0);
  EXPECT_EQ(model.itemWithMnemonic(kView, 'R'), 2);
  EXPECT_EQ(model.itemWithMnemonic(kOptions, 't'), -1);  // no '&' in the sound item
  // Indexes outside the model are answered, not forbidden: popup 7 gives -1 here, and item 3 of
  // the three in View gives command 0 below.
  EXPECT_EQ(model.itemWithMnemonic(7, 'a'), -1);
  EXPECT_EQ(model.itemCommand(kView, 1), kTwo);
  EXPECT_EQ(model.itemCommand(kView, 3), 0);
  EXPECT_EQ(model.itemCommand(kOptions, -1), 0);
}

TEST(MenuModelTest, ItemTextIsReplacedByCommand) {
  MenuModel model = makeModel();
  EXPECT_TRUE(model.setItemText(kSound, "Turn Sound On"));
  EXPECT_EQ(model.itemText(kSound), "Turn Sound On");
  EXPECT_EQ(model.itemLabel(kOptions, 0), "Turn Sound On");
  // An unknown command changes nothing and returns false, and reading its text gives an empty
  // string.
  EXPECT_FALSE(model.setItemText(4242, "nothing"));
  EXPECT_EQ(model.itemText(kAbout), "&About ...");
  EXPECT_EQ(model.itemText(4242), "");
}

// Keys on an open menu: each case opens a popup, presses keys in turn and
// says where the menu ends up.
TEST(MenuTrackerTest, Keys) {
  // Arrows, Alt and F6 carry character 0, while letters carry both the key and what it typed.
  struct Key {
    int vk;
    int ch;
  };
  struct Case {
    const char* what;
    int popup, hot;
    std::vector<Key> keys;
    bool done;
    int command;
    int openAfter, hotAfter;
  };
  // Closing leaves the open popup and hot item as they were, so those columns stay filled when
  // done is true. In the last case Left wraps from popup 0 to popup 2 with item 0 hot, then 'w'
  // chooses command 2 while the hot item stays 0: a mnemonic chooses without moving the highlight.
  const Case cases[] = {
      {"Esc closes a popup", kHelp, 0, {{VK_ESCAPE, 27}}, true, 0, kHelp, 0},
      {"Alt closes a popup", kOptions, -1, {{VK_MENU, 0}}, true, 0, kOptions, -1},
      {"Enter chooses the hot item", kOptions, 0, {{VK_RETURN, 13}}, true, kSound, kOptions, 0},
      {"Space chooses too", kView, 0, {{VK_DOWN, 0}, {VK_SPACE, ' '}}, true, kTwo, kView, 1},
      {"Enter with nothing hot does nothing", kView, -1, {{VK_RETURN, 13}}, false, 0, kView, -1},
      {"Down from nothing hot is the first", kView, -1, {{VK_DOWN, 0}}, false, 0, kView, 0},
      {"Up wraps to the last", kView, 0, {{VK_UP, 0}}, false, 0, kView, 2},
      {"Down wraps to the first", kView, 2, {{VK_DOWN, 0}}, false, 0, kView, 0},
      {"Up from nothing hot is the first", kView, -1, {{VK_UP, 0}}, false, 0, kView, 0},
      {"Right moves to the next popup", kOptions, -1, {{VK_RIGHT, 0}}, false, 0, kHelp, 0},
      {"Left wraps to the last popup", kOptions, -1, {{VK_LEFT, 0}}, false, 0, kView, 0},
      {"Right wraps to the first", kView, 2, {{VK_RIGHT, 0}}, false, 0, kOptions, 0},
      {"A mnemonic chooses its item", kHelp, -1, {{'A', 'a'}}, true, kAbout, kHelp, -1},
      {"Mnemonics ignore case", kView, -1, {{'R', 'R'}}, true, kThree, kView, -1},
      {"Another popup's mnemonic does nothing", kOptions, 0, {{'A', 'a'}}, false, 0, kOptions, 0},
      {"A key that types nothing does nothing", kView, 1, {{VK_F6, 0}}, false, 0, kView, 1},
      {"Keys after moving reach the new popup",
       kOptions,
       0,
       {{VK_LEFT, 0}, {'W', 'w'}},
       true,
       kTwo,
       kView,
       0},
  };
  const MenuModel model = makeModel();
  for (const Case& c : cases) {
    MenuTracker t(model, c.popup, c.hot);
    for (const Key& k : c.keys) t.keyPressed(k.vk, k.ch);
    EXPECT_EQ(t.done(), c.done) << c.what;
    EXPECT_EQ(t.command(), c.command) << c.what;
    EXPECT_EQ(t.openPopup(), c.openAfter) << c.what;
    EXPECT_EQ(t.hotItem(), c.hotAfter) << c.what;
  }
}

TEST(MenuTrackerTest, AltOOpensOptionsWithItsFirstItemHotAndEnterChoosesIt) {
  const MenuModel model = makeModel();
  const int popup = model.popupWithMnemonic('o');
  ASSERT_EQ(popup, kOptions);
  MenuTracker t(model, popup, 0);
  EXPECT_FALSE(t.done());
  // Enter returns false although it chose an item, because the highlight did not move. A caller
  // must therefore check done after each key and not rely on the return value.
  EXPECT_FALSE(t.keyPressed(VK_RETURN, 13));
  EXPECT_TRUE(t.done());
  EXPECT_EQ(t.command(), kSound);
}

TEST(MenuTrackerTest, KeysSayWhenThePictureChanges) {
  const MenuModel model = makeModel();
  MenuTracker t(model, kView, -1);
  EXPECT_TRUE(t.keyPressed(VK_DOWN, 0));   // nothing hot -> the first
  EXPECT_TRUE(t.keyPressed(VK_RIGHT, 0));  // another popup
  // Right wrapped from View to Options, whose only item is already hot, so Up wraps onto the same
  // item and there is nothing to draw.
  EXPECT_FALSE(t.keyPressed(VK_UP, 0));    // one item: still the first
  EXPECT_FALSE(t.keyPressed(VK_F6, 0));
  EXPECT_FALSE(t.done());
}

TEST(MenuTrackerTest, PointerMovesThroughTitlesAndItems) {
  const MenuModel model = makeModel();
  MenuTracker t(model, kOptions, -1);
  EXPECT_TRUE(t.pointerMoved(item(0)));
  EXPECT_EQ(t.hotItem(), 0);
  EXPECT_FALSE(t.pointerMoved(item(0)));  // no change, nothing to draw
  // Leaving an item for the space around it clears the highlight, which is a change to draw.
  EXPECT_TRUE(t.pointerMoved(kInDropDown));
  EXPECT_EQ(t.hotItem(), -1);
  EXPECT_FALSE(t.pointerMoved(title(kOptions)));  // its own title: nothing hot, as now
  EXPECT_TRUE(t.pointerMoved(title(kView)));
  EXPECT_EQ(t.openPopup(), kView);
  // A popup reached with the pointer starts with nothing hot, whereas Left and Right make its
  // first item hot.
  EXPECT_EQ(t.hotItem(), -1);
  EXPECT_TRUE(t.pointerMoved(item(2)));
  EXPECT_FALSE(t.done());
}

TEST(MenuTrackerTest, Clicks) {
  struct Case {
    const char* what;
    MenuHit press;
    bool left;
    bool done;
    int openAfter;
  };
  // The button matters only on the title of the open popup, where left closes and right does not;
  // other titles and clicks elsewhere treat both alike.
  const Case cases[] = {
      {"a second click on the open title closes it", title(kHelp), true, true, kHelp},
      {"a right click on it keeps it open", title(kHelp), false, false, kHelp},
      {"a click on another title opens that", title(kView), true, false, kView},
      {"a right click on another title too", title(kOptions), false, false, kOptions},
      {"a click in the drop-down keeps it open", kInDropDown, true, false, kHelp},
      {"a click elsewhere closes it", kElsewhere, true, true, kHelp},
      {"a right click elsewhere too", kElsewhere, false, true, kHelp},
  };
  const MenuModel model = makeModel();
  for (const Case& c : cases) {
    MenuTracker t(model, kHelp, 0);
    t.pointerPressed(c.press, c.left);
    EXPECT_EQ(t.done(), c.done) << c.what;
    EXPECT_EQ(t.openPopup(), c.openAfter) << c.what;
    // Item 0 is hot from the start, yet no press may choose it: choosing with the pointer waits
    // for the release.
    EXPECT_EQ(t.command(), 0) << c.what;
  }
}

TEST(MenuTrackerTest, ReleasingTheLeftButtonOverAnItemChoosesIt) {
  const MenuModel model = makeModel();
  MenuTracker t(model, kView, -1);
  t.pointerReleased(item(1), false);  // the right button chooses nothing
  EXPECT_FALSE(t.done());
  t.pointerReleased(kInDropDown, true);  // between or beside the items
  EXPECT_FALSE(t.done());
  // Nothing was made hot beforehand, so the choice comes from the item under the release: index 1
  // of View, command 2.
  t.pointerReleased(item(1), true);
  EXPECT_TRUE(t.done());
  EXPECT_EQ(t.command(), kTwo);
}

TEST(MenuTrackerTest, CancelClosesWithoutACommand) {
  const MenuModel model = makeModel();
  // An item is hot here, so command 0 afterwards shows that cancelling does not choose it.
  MenuTracker t(model, kOptions, 0);
  t.cancel();
  EXPECT_TRUE(t.done());
  EXPECT_EQ(t.command(), 0);
}

}  // namespace
