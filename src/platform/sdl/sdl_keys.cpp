/*
 * Translates an SDL key event into either a Windows virtual-key code or the character it types,
 * using constant tables and no stored state. virtualKeyOf asks the sources in a fixed order:
 * keypad, function keys, digit row, letters by keycode, symbols, then the place on the keyboard,
 * and the first match wins. typedCharacterOf goes mainly by keycode and the caller's shift flag.
 * Both use the same keypad lookup and NumLock rule, so the code and the character of a keypad key
 * agree. Both answer 0 for a key they don't know.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/win_types.h"

namespace {

// Codes only this translation needs; the game names none of them.
constexpr int VK_CANCEL = 0x03;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_SELECT = 0x29;
constexpr int VK_EXECUTE = 0x2B;
constexpr int VK_HELP = 0x2F;
constexpr int VK_SLEEP = 0x5F;
constexpr int VK_SEPARATOR = 0x6C;
// First of a run: functionKey adds 0 to 11 to it, so F24 comes out as 0x87.
constexpr int VK_F13 = 0x7C;
constexpr int VK_BROWSER_BACK = 0xA6;
constexpr int VK_BROWSER_FORWARD = 0xA7;
constexpr int VK_BROWSER_REFRESH = 0xA8;
constexpr int VK_BROWSER_STOP = 0xA9;
constexpr int VK_BROWSER_SEARCH = 0xAA;
constexpr int VK_BROWSER_FAVORITES = 0xAB;
constexpr int VK_BROWSER_HOME = 0xAC;
constexpr int VK_VOLUME_MUTE = 0xAD;
constexpr int VK_VOLUME_DOWN = 0xAE;
constexpr int VK_VOLUME_UP = 0xAF;
constexpr int VK_MEDIA_NEXT_TRACK = 0xB0;
constexpr int VK_MEDIA_PREV_TRACK = 0xB1;
constexpr int VK_MEDIA_STOP = 0xB2;
constexpr int VK_MEDIA_PLAY_PAUSE = 0xB3;
constexpr int VK_LAUNCH_MAIL = 0xB4;
constexpr int VK_LAUNCH_MEDIA_SELECT = 0xB5;
constexpr int VK_LAUNCH_APP1 = 0xB6;
constexpr int VK_LAUNCH_APP2 = 0xB7;
constexpr int VK_OEM_102 = 0xE2;  // the ISO key beside left Shift

// Pairs a keycode, which follows the active layout, with its virtual key. Several keycodes may
// share one code, as the two Return keycodes do.
struct SymbolKey {
  SDL_Keycode sym;
  int vk;
};

// Keys known by what they are, whatever their place.
constexpr SymbolKey kBySymbol[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_RETURN2, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    // The punctuation of a US keyboard, on whichever key a layout puts it.
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

// Pairs a scancode, which stays the same under every layout, with its virtual key. Left and right
// modifiers share one code, so the side is lost here.
struct PlaceKey {
  SDL_Scancode place;
  int vk;
};

// Keys known by their place on the keyboard.
constexpr PlaceKey kByPlace[] = {
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_CANCEL, VK_CANCEL},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_SELECT, VK_SELECT},
    {SDL_SCANCODE_EXECUTE, VK_EXECUTE},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SYSREQ, VK_SNAPSHOT},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_HELP, VK_HELP},
    {SDL_SCANCODE_CLEAR, VK_CLEAR},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_MENU, VK_APPS},
    {SDL_SCANCODE_SLEEP, VK_SLEEP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    // The keypad's operators, the same with NumLock on or off.
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    // Punctuation by place, for layouts that type other characters there.
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},  // the ISO key beside Enter, where US has '\'
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    // Media, browser and volume keys.
    {SDL_SCANCODE_AC_BACK, VK_BROWSER_BACK},
    {SDL_SCANCODE_AC_FORWARD, VK_BROWSER_FORWARD},
    {SDL_SCANCODE_AC_REFRESH, VK_BROWSER_REFRESH},
    {SDL_SCANCODE_AC_STOP, VK_BROWSER_STOP},
    {SDL_SCANCODE_AC_SEARCH, VK_BROWSER_SEARCH},
    {SDL_SCANCODE_AC_BOOKMARKS, VK_BROWSER_FAVORITES},
    {SDL_SCANCODE_AC_HOME, VK_BROWSER_HOME},
    {SDL_SCANCODE_AUDIOMUTE, VK_VOLUME_MUTE},
    {SDL_SCANCODE_MUTE, VK_VOLUME_MUTE},
    {SDL_SCANCODE_VOLUMEDOWN, VK_VOLUME_DOWN},
    {SDL_SCANCODE_VOLUMEUP, VK_VOLUME_UP},
    {SDL_SCANCODE_AUDIONEXT, VK_MEDIA_NEXT_TRACK},
    {SDL_SCANCODE_AUDIOPREV, VK_MEDIA_PREV_TRACK},
    {SDL_SCANCODE_AUDIOSTOP, VK_MEDIA_STOP},
    {SDL_SCANCODE_AUDIOPLAY, VK_MEDIA_PLAY_PAUSE},
    {SDL_SCANCODE_MAIL, VK_LAUNCH_MAIL},
    {SDL_SCANCODE_MEDIASELECT, VK_LAUNCH_MEDIA_SELECT},
    {SDL_SCANCODE_COMPUTER, VK_LAUNCH_APP1},
    {SDL_SCANCODE_CALCULATOR, VK_LAUNCH_APP2},
};

// The keypad's digit keys and its point, in the order of VK_NUMPAD0..9 and
// VK_DECIMAL, with what each gives while NumLock is off.
struct KeypadKey {
  SDL_Scancode place;
  // typedCharacterOf also derives the digit from this, so it must stay VK_NUMPAD0 plus the digit,
  // or VK_DECIMAL for the point.
  int numLockOn;
  int numLockOff;
};
constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0 + 0, VK_INSERT},  {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN},    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT},    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, VK_CLEAR},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT},   {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP},      {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
};

// The US layout's shifted characters of the punctuation and digit keys.
struct ShiftPair {
  // Compared directly with the SDL keycode, which for a printable key equals its unshifted
  // character.
  char plain;
  char shifted;
};
constexpr ShiftPair kShifted[] = {
    {'1', '!'}, {'2', '@'},  {'3', '#'}, {'4', '$'}, {'5', '%'}, {'6', '^'}, {'7', '&'},
    {'8', '*'}, {'9', '('},  {'0', ')'}, {'-', '_'}, {'=', '+'}, {'[', '{'}, {']', '}'},
    {';', ':'}, {'\'', '"'}, {',', '<'}, {'.', '>'}, {'/', '?'}, {'`', '~'}, {'\\', '|'},
};

// Null means NumLock has no say over the key. Keypad Enter and the operators are such keys, and
// are translated elsewhere.
const KeypadKey* keypadKey(SDL_Scancode place) {
  for (const KeypadKey& k : kKeypad)
    if (k.place == place) return &k;
  return nullptr;
}

// The keypad types digits with NumLock on, Shift turning it off for the key.
bool keypadTypesDigits(const SDL_Keysym& key) {
  // An exclusive or: NumLock alone or Shift alone gives digits, both or neither gives navigation.
  // With both on, keypad 7 is therefore VK_HOME.
  return ((key.mod & KMOD_NUM) != 0) != ((key.mod & KMOD_SHIFT) != 0);
}

int functionKey(SDL_Scancode place) {
  // Two ranges are needed because SDL's scancodes for F13 to F24 do not follow on from F12.
  if (place >= SDL_SCANCODE_F1 && place <= SDL_SCANCODE_F12)
    return VK_F1 + (place - SDL_SCANCODE_F1);
  if (place >= SDL_SCANCODE_F13 && place <= SDL_SCANCODE_F24)
    return VK_F13 + (place - SDL_SCANCODE_F13);
  return 0;
}

// The digit row and the letters by place: SDL numbers them in order, but the
// digit row from 1 to 9 and then 0.
int digitOrLetterAt(SDL_Scancode place) {
  // The result is an ASCII code, which is also the virtual key for digits and capital letters. The
  // third digit key gives '1' + 2 = '3'.
  if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9) return '1' + (place - SDL_SCANCODE_1);
  if (place == SDL_SCANCODE_0) return '0';
  if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) return 'A' + (place - SDL_SCANCODE_A);
  return 0;
}

}  // namespace

int virtualKeyOf(const SDL_Keysym& key) {
  const SDL_Scancode place = key.scancode;
  // The keypad goes first because its answer depends on the modifiers, which the later tables
  // ignore.
  if (const KeypadKey* k = keypadKey(place))
    return keypadTypesDigits(key) ? k->numLockOn : k->numLockOff;
  if (int f = functionKey(place)) return f;
  const int byPlace = digitOrLetterAt(place);
  // Digits are settled by place before any keycode is looked at. On a French layout the 6 key has
  // the keycode '-', and would otherwise become VK_OEM_MINUS.
  if (byPlace >= '0' && byPlace <= '9') return byPlace;
  // Letters follow the layout: the key at the US Q place gives 'A' on a French keyboard.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);
  for (const SymbolKey& k : kBySymbol)
    if (k.sym == key.sym) return k.vk;
  // A letter's place counts only once its keycode has matched nothing, as with a Cyrillic layout.
  // Any earlier, it would override punctuation that a layout such as Dvorak puts on a letter key.
  if (byPlace) return byPlace;
  for (const PlaceKey& k : kByPlace)
    if (k.place == place) return k.vk;
  return 0;
}

// The shift argument decides the case of letters and the shifted symbols, while the keypad reads
// Shift from key.mod instead. Caps Lock is not consulted.
int typedCharacterOf(const SDL_Keysym& key, bool shift) {
  switch (key.sym) {
    case SDLK_RETURN:
    // Matched by keycode here, since the keypad table has no entry for Enter.
    case SDLK_KP_ENTER:
      return '\r';
    case SDLK_BACKSPACE:
      return '\b';
    case SDLK_ESCAPE:
      return 27;
    case SDLK_TAB:
      return '\t';
    case SDLK_SPACE:
      return ' ';
    default:
      break;
  }
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return (shift ? 'A' : 'a') + (key.sym - SDLK_a);
  if (const KeypadKey* k = keypadKey(key.scancode)) {
    // Acting as a navigation key, it types nothing.
    if (!keypadTypesDigits(key)) return 0;
    // The point has to be picked out first, as the digit arithmetic holds only for VK_NUMPAD0 to
    // 9: keypad 7 gives '0' + 7 = '7'.
    return k->numLockOn == VK_DECIMAL ? '.' : '0' + (k->numLockOn - VK_NUMPAD0);
  }
  // The operators type the same character whatever NumLock and Shift are.
  switch (key.scancode) {
    case SDL_SCANCODE_KP_MULTIPLY:
      return '*';
    case SDL_SCANCODE_KP_PLUS:
      return '+';
    case SDL_SCANCODE_KP_MINUS:
      return '-';
    case SDL_SCANCODE_KP_DIVIDE:
      return '/';
    default:
      break;
  }
  // The search is by the unshifted character, so keycode '2' gives '@' with shift and '2' without.
  // A keycode that is no pair's plain character falls through to 0.
  for (const ShiftPair& p : kShifted)
    if (key.sym == p.plain) return shift ? p.shifted : p.plain;
  return 0;
}
