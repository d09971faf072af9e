/*
 * Translates one key event into its key message and, if it types something, a character message
 * right behind it. Whether the key counts as a system key is settled first and decides the kind of
 * both. That answer depends on state kept from earlier events, so events must be handed in once
 * each and in order.
 */
#include "platform/software/drawn_window/key_messages.h"

namespace {

constexpr int VK_F10 = 0x79;

// The key message's lParam: a repeat count of 1, the scan code, the context
// bit (Alt held), the previous state (down before) and the transition (up).
LParam keyInfo(const KeyEvent& key) {
  // The mask keeps the scan code within bits 16 to 23. A first press of scan code 0x1E without Alt
  // gives 0x1E0001; its release also sets bits 30 and 31.
  LParam info = 1 | ((static_cast<LParam>(key.scanCode) & 0xFF) << 16);
  if (key.alt) info |= LParam{1} << 29;
  if (!key.down || key.repeat) info |= LParam{1} << 30;
  if (!key.down) info |= LParam{1} << 31;
  return info;
}

}  // namespace

bool isSystemKey(int virtualKey) {
  return virtualKey == VK_F10;
}

bool KeyMessages::isSystemMessage(const KeyEvent& key) {
  if (key.virtualKey == VK_MENU) {
    if (key.down) {
      if (key.ctrl) return false;
      altAlone_ = true;
      return true;
    }
    const bool alone = altAlone_;
    // Cleared whatever the answer, so one press of Alt yields at most one system release.
    altAlone_ = false;
    return alone;
  }
  const bool system = key.virtualKey == VK_CONTROL
                          ? !key.down && key.alt
                          : isSystemKey(key.virtualKey) || (key.alt && !key.ctrl);
  // Ordinary keys leave the flag alone; only another system key makes Alt's release an ordinary
  // one.
  if (system) altAlone_ = false;
  return system;
}

void KeyMessages::translate(const KeyEvent& key, std::vector<Message>& out) {
  const bool system = isSystemMessage(key);
  const LParam info = keyInfo(key);
  const std::uint32_t message =
      key.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  out.push_back(Message{message, static_cast<WParam>(key.virtualKey), info});
  if (key.down && !key.ctrl && key.character > 0 && key.character < 256)
    out.push_back(Message{system ? WM_SYSCHAR : WM_CHAR, static_cast<WParam>(key.character), info});
}
