// Keys as Windows posts their messages, through the one translation every
// drawn window uses: which are system keys (Alt combinations, F10, Alt
// itself), what Ctrl does to them, the characters typed and lParam's bits.
#include "platform/software/drawn_window/key_messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int VK_F10 = 0x79;
// A letter's virtual key code is its capital's character code, whatever is typed. The typed
// character is passed separately.
constexpr int VK_Q = 'Q';
constexpr int VK_X = 'X';

// Modifiers held once the event is done.
enum Held { None = 0, Alt = 1, Ctrl = 2, CtrlAlt = 3 };

// The modifiers describe the state after the event, so pressing Alt passes Alt itself, and
// releasing it passes None.
KeyEvent press(int vk, Held held, int character = 0) {
  KeyEvent k;
  k.down = true;
  k.virtualKey = vk;
  k.scanCode = vk == VK_MENU ? 0x40 : 0x18;
  // CtrlAlt is 3, both bits together, so it sets both flags.
  k.alt = (held & Alt) != 0;
  k.ctrl = (held & Ctrl) != 0;
  k.character = character;
  return k;
}

// The character stays 0, as a release types nothing.
KeyEvent release(int vk, Held held) {
  KeyEvent k = press(vk, held);
  k.down = false;
  return k;
}

// What lParam says besides the repeat count and the scan code.
enum Bits : LParam { Plain = 0, AltDown = 1 << 29, Up = LParam(3) << 30 };

// The bits leave out the repeat count and the scan code. A release under Alt expects AltDown | Up,
// which together with the count of 1 makes 0xE0000001.
struct Expected {
  std::uint32_t message;
  int wParam;
  LParam bits;
};

// Lists all the messages received, so a failed case shows the whole sequence and not just the
// first difference.
std::string shown(const std::vector<Message>& messages) {
  std::string out;
  char line[64];
  for (const Message& m : messages) {
    std::snprintf(line, sizeof line, " (0x%x 0x%x 0x%lx)", static_cast<unsigned>(m.message),
                  static_cast<unsigned>(m.wParam), static_cast<unsigned long>(m.lParam));
    out += line;
  }
  return out;
}

TEST(KeyMessages, SystemKeysAndCharactersAsWindowsPostsThem) {
  struct Case {
    const char* what;
    std::vector<KeyEvent> keys;
    std::vector<Expected> messages;
  };
  // Alt's own release depends on what came before. Pressed alone, or followed only by Ctrl
  // combinations, it ends in WM_SYSKEYUP; after another system key such as X or F10, or when Ctrl
  // was already down as Alt was pressed, it ends in WM_KEYUP. Other keys go by the modifiers of
  // the moment: Q pressed under Ctrl+Alt is ordinary, but released under Alt alone it is a system
  // key.
  const Case cases[] = {
      {"Alt+X, X up, then Alt up: Alt's release is an ordinary key up",
       {press(VK_MENU, Alt), press(VK_X, Alt, 'x'), release(VK_X, Alt), release(VK_MENU, None)},
       {{WM_SYSKEYDOWN, VK_MENU, AltDown},
        {WM_SYSKEYDOWN, VK_X, AltDown},
        {WM_SYSCHAR, 'x', AltDown},
        {WM_SYSKEYUP, VK_X, AltDown | Up},
        {WM_KEYUP, VK_MENU, Up}}},
      {"Alt+X, Alt up before X",
       {press(VK_MENU, Alt), press(VK_X, Alt, 'x'), release(VK_MENU, None), release(VK_X, None)},
       {{WM_SYSKEYDOWN, VK_MENU, AltDown},
        {WM_SYSKEYDOWN, VK_X, AltDown},
        {WM_SYSCHAR, 'x', AltDown},
        {WM_KEYUP, VK_MENU, Up},
        {WM_KEYUP, VK_X, Up}}},
      {"Alt alone, held until it repeats",
       {press(VK_MENU, Alt), press(VK_MENU, Alt), release(VK_MENU, None)},
       {{WM_SYSKEYDOWN, VK_MENU, AltDown},
        {WM_SYSKEYDOWN, VK_MENU, AltDown},
        {WM_SYSKEYUP, VK_MENU, Up}}},
      {"Ctrl+Alt+Q: ordinary keys, typing nothing",
       {press(VK_CONTROL, Ctrl), press(VK_MENU, CtrlAlt), press(VK_Q, CtrlAlt, 'q'),
        release(VK_Q, CtrlAlt), release(VK_MENU, Ctrl), release(VK_CONTROL, None)},
       {{WM_KEYDOWN, VK_CONTROL, Plain},
        {WM_KEYDOWN, VK_MENU, AltDown},
        {WM_KEYDOWN, VK_Q, AltDown},
        {WM_KEYUP, VK_Q, AltDown | Up},
        {WM_KEYUP, VK_MENU, Up},
        {WM_KEYUP, VK_CONTROL, Up}}},
      {"Ctrl+Alt+Q with Ctrl let go first: its release under Alt is a system key",
       {press(VK_CONTROL, Ctrl), press(VK_MENU, CtrlAlt), press(VK_Q, CtrlAlt, 'q'),
        release(VK_CONTROL, Alt), release(VK_Q, Alt), release(VK_MENU, None)},
       {{WM_KEYDOWN, VK_CONTROL, Plain},
        {WM_KEYDOWN, VK_MENU, AltDown},
        {WM_KEYDOWN, VK_Q, AltDown},
        {WM_SYSKEYUP, VK_CONTROL, AltDown | Up},
        {WM_SYSKEYUP, VK_Q, AltDown | Up},
        {WM_KEYUP, VK_MENU, Up}}},
      {"Alt first, then Ctrl+Q: Alt went down alone, so its release is a system key",
       {press(VK_MENU, Alt), press(VK_CONTROL, CtrlAlt), press(VK_Q, CtrlAlt, 'q'),
        release(VK_Q, CtrlAlt), release(VK_MENU, Ctrl), release(VK_CONTROL, None)},
       {{WM_SYSKEYDOWN, VK_MENU, AltDown},
        {WM_KEYDOWN, VK_CONTROL, AltDown},
        {WM_KEYDOWN, VK_Q, AltDown},
        {WM_KEYUP, VK_Q, AltDown | Up},
        {WM_SYSKEYUP, VK_MENU, Up},
        {WM_KEYUP, VK_CONTROL, Up}}},
      {"F10: a system key without Alt, typing nothing",
       {press(VK_F10, None), release(VK_F10, None)},
       {{WM_SYSKEYDOWN, VK_F10, Plain}, {WM_SYSKEYUP, VK_F10, Up}}},
      {"Shift+F10",
       {press(VK_SHIFT, None), press(VK_F10, None), release(VK_F10, None), release(VK_SHIFT, None)},
       {{WM_KEYDOWN, VK_SHIFT, Plain},
        {WM_SYSKEYDOWN, VK_F10, Plain},
        {WM_SYSKEYUP, VK_F10, Up},
        {WM_KEYUP, VK_SHIFT, Up}}},
      {"Alt, F10, Alt up: F10 was a system key while Alt was held",
       {press(VK_MENU, Alt), press(VK_F10, Alt), release(VK_F10, Alt), release(VK_MENU, None)},
       {{WM_SYSKEYDOWN, VK_MENU, AltDown},
        {WM_SYSKEYDOWN, VK_F10, AltDown},
        {WM_SYSKEYUP, VK_F10, AltDown | Up},
        {WM_KEYUP, VK_MENU, Up}}},
      {"a plain key types its character; with Ctrl it types none",
       {press(VK_Q, None, 'q'), release(VK_Q, None), press(VK_CONTROL, Ctrl),
        press(VK_Q, Ctrl, 'q')},
       {{WM_KEYDOWN, VK_Q, Plain},
        {WM_CHAR, 'q', Plain},
        {WM_KEYUP, VK_Q, Up},
        {WM_KEYDOWN, VK_CONTROL, Plain},
        {WM_KEYDOWN, VK_Q, Plain}}},
  };
  for (const Case& c : cases) {
    // The translation remembers earlier keys to decide how Alt's release is reported, so each case
    // starts with a new one.
    KeyMessages translation;
    std::vector<Message> got;
    // Messages are appended to the list. One press can add two, the key message first and then its
    // character.
    for (const KeyEvent& k : c.keys) translation.translate(k, got);
    // The counts must match before the loop uses the same index in both lists.
    ASSERT_EQ(got.size(), c.messages.size()) << c.what << ":" << shown(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
      const Expected& want = c.messages[i];
      EXPECT_EQ(got[i].message, want.message) << c.what << " #" << i << ":" << shown(got);
      EXPECT_EQ(got[i].wParam, WParam(want.wParam)) << c.what << " #" << i;
      // Every message counts one key stroke and carries its key's scan code.
      EXPECT_EQ(got[i].lParam & ~(LParam(0xFF) << 16), 1 | want.bits) << c.what << " #" << i;
    }
  }
}

TEST(KeyMessages, LParamCarriesTheScanCodeAndTheRepeat) {
  KeyMessages translation;
  std::vector<Message> got;
  KeyEvent held = press(VK_X, None, 'x');
  // 0x12D needs nine bits, and lParam keeps eight of them for the scan code, in bits 16 to 23, so
  // 0x2D is what remains.
  held.scanCode = 0x12D;  // only the low byte has room
  // A repeat sets bit 30, the key having been down already. The count in the low bits stays 1.
  held.repeat = true;
  translation.translate(held, got);
  // One event gives both a key message and a character.
  ASSERT_EQ(got.size(), 2u);
  // The parts add up to 0x402D0001. Bit 31 stays clear because the key is going down, not up.
  const LParam want = 1 | (LParam(0x2D) << 16) | (LParam(1) << 30);
  EXPECT_EQ(got[0].lParam, want);
  EXPECT_EQ(got[1].lParam, want) << "the character carries its key's lParam";
}

}  // namespace
