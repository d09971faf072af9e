#include "app/sim/typed_initials.h"

namespace {

struct CodeRange {
  unsigned char first, last;
};

// The virtual-key codes keys send, as Windows assigns them (the SDL and
// browser front ends send a subset). Left out: 0, the mouse buttons (1, 2,
// 4 to 6), Backspace and Enter (the game edits with them and appends
// neither), and the codes that are undefined, reserved or unassigned.
constexpr CodeRange kKeyCodes[] = {
    {0x03, 0x03},  // Cancel (Ctrl+Break)
    {0x09, 0x09},  // Tab
    {0x0C, 0x0C},  // Clear
    {0x10, 0x39},  // Shift, Ctrl, Alt, Pause, Caps Lock, IME keys, Esc, Space to Help, 0-9
    {0x41, 0x5D},  // A-Z, the Windows keys, Menu
    {0x5F, 0x87},  // Sleep, the keypad, F1-F24
    {0x90, 0x96},  // Num Lock, Scroll Lock, OEM keys
    {0xA0, 0xB7},  // left and right modifiers, browser, volume, media, launch keys
    {0xBA, 0xC2},  // OEM punctuation, the Brazilian keyboard's two
    {0xDB, 0xDF},  // OEM punctuation
    {0xE1, 0xE7},  // OEM keys, the ISO key, IME process key, packet
    {0xE9, 0xFE},  // OEM keys, Attn to OEM Clear
};

}  // namespace

bool keyTypes(unsigned char code) {
  for (const CodeRange& r : kKeyCodes) {
    if (code >= r.first && code <= r.last) return true;
  }
  return false;
}

int untypableInitial(std::string_view initials) {
  for (char c : initials) {
    const auto code = static_cast<unsigned char>(c);
    if (!keyTypes(code)) return code;
  }
  return -1;
}
