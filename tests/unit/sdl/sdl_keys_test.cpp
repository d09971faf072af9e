// SDL keys as virtual-key codes and typed characters: the US layout, layouts
// whose keys type other characters (French digits, German letters and ISO
// key, Cyrillic letters), the keypad with and without NumLock, the function,
// punctuation and media keys, and the keys that are system keys.
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include "platform/software/drawn_window/key_messages.h"

namespace {

// A key at a place (scancode) typing a symbol (keysym), with modifiers.
SDL_Keysym key(SDL_Scancode place, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  // Value-initialisation zeroes the fields not assigned below, so two keys built from the same
  // arguments are equal in every field.
  SDL_Keysym k{};
  k.scancode = place;
  k.sym = sym;
  k.mod = mod;
  // Place, symbol and modifiers go in independently and are not checked against each other, which
  // lets a row pair a US place with a symbol from another layout, such as the Q place typing an a.
  return k;
}

// What a US layout types at a place: the key's character, or for a key
// without one the symbol SDL names after the place.
SDL_Keycode usSymbol(SDL_Scancode place) {
  // SDL numbers the letter scancodes in alphabetical order without gaps, as it does the letter
  // symbols, so the offset carries over: place F is 5 past A and gives SDLK_a + 5, which is f. The
  // result is the lower-case symbol even when Shift is held.
  if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) return SDLK_a + (place - SDL_SCANCODE_A);
  // The run stops at 9 because the two orders differ at zero: SDL's scancode for 0 comes after 9,
  // while the character 0 comes before 1. Extending the range to 0 would yield the character after
  // 9, a colon, so 0 has its own row in the table.
  if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9) return SDLK_1 + (place - SDL_SCANCODE_1);
  struct Typing {
    SDL_Scancode place;
    SDL_Keycode sym;
  };
  // Places whose symbol is a character code that no offset can produce. A punctuation key left out
  // of here would fall through to the last return and get a symbol that is not its character.
  const Typing typing[] = {
      {SDL_SCANCODE_0, SDLK_0},
      {SDL_SCANCODE_RETURN, SDLK_RETURN},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE},
      {SDL_SCANCODE_TAB, SDLK_TAB},
      {SDL_SCANCODE_SPACE, SDLK_SPACE},
      {SDL_SCANCODE_MINUS, SDLK_MINUS},
      {SDL_SCANCODE_EQUALS, SDLK_EQUALS},
      {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET},
      {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET},
      {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH},
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON},
      {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE},
      {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE},
      {SDL_SCANCODE_COMMA, SDLK_COMMA},
      {SDL_SCANCODE_PERIOD, SDLK_PERIOD},
      {SDL_SCANCODE_SLASH, SDLK_SLASH},
  };
  for (const Typing& t : typing)
    if (t.place == place) return t.sym;
  // The macro sets bit 30 on the scancode, which is how SDL itself forms the symbols of keys such
  // as F1, the arrows and the keypad: F1 is scancode 0x3A, so its symbol is 0x4000003A. That bit
  // keeps these symbols clear of the character codes.
  return SDL_SCANCODE_TO_KEYCODE(place);
}

// The key at a place as a US layout reports it.
SDL_Keysym us(SDL_Scancode place, Uint16 mod = KMOD_NONE) {
  // The modifiers do not change the symbol, as in SDL, where Shift with A still reports a
  // lower-case a and only mod tells them apart.
  return key(place, usSymbol(place), mod);
}

// Each row goes through virtualKeyOf on its own, so the rows can stand in any order. Several rows
// exist to pin down which input wins: the digit row goes by place, Latin letters by symbol, and
// the keypad digits by NumLock and Shift together.
TEST(SdlKeys, VirtualKeyCodes) {
  struct Case {
    // Printed on failure, since the code alone can be ambiguous: both Enter keys expect 0x0D and
    // both Shift keys 0x10.
    const char* what;
    SDL_Keysym key;
    // Letters and digits use their upper-case ASCII value; 0 stands for a key without a code.
    int vk;
  };
  // Runs of codes can be checked by counting: F24 is 0x70 + 23 = 0x87, and keypad 9 as a digit is
  // 0x60 + 9 = 0x69. Keypad 7 gives 0x67 when exactly one of NumLock and Shift is on, and 0x24
  // when both or neither are. The minus symbol shows place against symbol: on the 6 key it still
  // gives '6', on the US slash key it gives 0xBD.
  const Case cases[] = {
      // A US layout.
      {"A", us(SDL_SCANCODE_A), 'A'},
      {"shift A", us(SDL_SCANCODE_A, KMOD_LSHIFT), 'A'},
      {"P", us(SDL_SCANCODE_P), 'P'},
      {"Z", us(SDL_SCANCODE_Z), 'Z'},
      {"0", us(SDL_SCANCODE_0), '0'},
      {"1", us(SDL_SCANCODE_1), '1'},
      {"9", us(SDL_SCANCODE_9), '9'},
      {"F1", us(SDL_SCANCODE_F1), 0x70},
      {"F6", us(SDL_SCANCODE_F6), 0x75},
      {"F10", us(SDL_SCANCODE_F10), 0x79},
      {"F12", us(SDL_SCANCODE_F12), 0x7B},
      {"F13", us(SDL_SCANCODE_F13), 0x7C},
      {"F24", us(SDL_SCANCODE_F24), 0x87},
      {"Pause", us(SDL_SCANCODE_PAUSE), 0x13},
      {"Esc", us(SDL_SCANCODE_ESCAPE), 0x1B},
      {"Backspace", us(SDL_SCANCODE_BACKSPACE), 0x08},
      {"Tab", us(SDL_SCANCODE_TAB), 0x09},
      {"Enter", us(SDL_SCANCODE_RETURN), 0x0D},
      {"keypad Enter", us(SDL_SCANCODE_KP_ENTER), 0x0D},
      {"left Shift", us(SDL_SCANCODE_LSHIFT), 0x10},
      {"right Shift", us(SDL_SCANCODE_RSHIFT), 0x10},
      {"right Ctrl", us(SDL_SCANCODE_RCTRL), 0x11},
      {"left Alt", us(SDL_SCANCODE_LALT), 0x12},
      {"Space", us(SDL_SCANCODE_SPACE), 0x20},
      {"Page Up", us(SDL_SCANCODE_PAGEUP), 0x21},
      {"Left", us(SDL_SCANCODE_LEFT), 0x25},
      {"Up", us(SDL_SCANCODE_UP), 0x26},
      {"Right", us(SDL_SCANCODE_RIGHT), 0x27},
      {"Down", us(SDL_SCANCODE_DOWN), 0x28},
      {"Print Screen", us(SDL_SCANCODE_PRINTSCREEN), 0x2C},
      {"Insert", us(SDL_SCANCODE_INSERT), 0x2D},
      {"Delete", us(SDL_SCANCODE_DELETE), 0x2E},
      {"left Windows", us(SDL_SCANCODE_LGUI), 0x5B},
      {"Menu", us(SDL_SCANCODE_APPLICATION), 0x5D},
      {"Caps Lock", us(SDL_SCANCODE_CAPSLOCK), 0x14},
      {"Num Lock", us(SDL_SCANCODE_NUMLOCKCLEAR), 0x90},
      {"Scroll Lock", us(SDL_SCANCODE_SCROLLLOCK), 0x91},
      // The OEM punctuation keys.
      {";", us(SDL_SCANCODE_SEMICOLON), 0xBA},
      {"=", us(SDL_SCANCODE_EQUALS), 0xBB},
      {",", us(SDL_SCANCODE_COMMA), 0xBC},
      {"-", us(SDL_SCANCODE_MINUS), 0xBD},
      {".", us(SDL_SCANCODE_PERIOD), 0xBE},
      {"/", us(SDL_SCANCODE_SLASH), 0xBF},
      {"`", us(SDL_SCANCODE_GRAVE), 0xC0},
      {"[", us(SDL_SCANCODE_LEFTBRACKET), 0xDB},
      {"\\", us(SDL_SCANCODE_BACKSLASH), 0xDC},
      {"]", us(SDL_SCANCODE_RIGHTBRACKET), 0xDD},
      {"'", us(SDL_SCANCODE_APOSTROPHE), 0xDE},
      // The keypad: digits and point by NumLock, Shift swapping it.
      {"keypad 0, NumLock", us(SDL_SCANCODE_KP_0, KMOD_NUM), 0x60},
      {"keypad 5, NumLock", us(SDL_SCANCODE_KP_5, KMOD_NUM), 0x65},
      {"keypad 9, NumLock", us(SDL_SCANCODE_KP_9, KMOD_NUM), 0x69},
      {"keypad point, NumLock", us(SDL_SCANCODE_KP_PERIOD, KMOD_NUM), 0x6E},
      {"keypad 0", us(SDL_SCANCODE_KP_0), 0x2D},
      {"keypad 1", us(SDL_SCANCODE_KP_1), 0x23},
      {"keypad 2", us(SDL_SCANCODE_KP_2), 0x28},
      {"keypad 3", us(SDL_SCANCODE_KP_3), 0x22},
      {"keypad 4", us(SDL_SCANCODE_KP_4), 0x25},
      {"keypad 5", us(SDL_SCANCODE_KP_5), 0x0C},
      {"keypad 6", us(SDL_SCANCODE_KP_6), 0x27},
      {"keypad 7", us(SDL_SCANCODE_KP_7), 0x24},
      {"keypad 8", us(SDL_SCANCODE_KP_8), 0x26},
      {"keypad 9", us(SDL_SCANCODE_KP_9), 0x21},
      {"keypad point", us(SDL_SCANCODE_KP_PERIOD), 0x2E},
      {"shift keypad 7, NumLock", us(SDL_SCANCODE_KP_7, KMOD_NUM | KMOD_LSHIFT), 0x24},
      {"shift keypad 7", us(SDL_SCANCODE_KP_7, KMOD_LSHIFT), 0x67},
      {"keypad *", us(SDL_SCANCODE_KP_MULTIPLY), 0x6A},
      {"keypad +", us(SDL_SCANCODE_KP_PLUS, KMOD_NUM), 0x6B},
      {"keypad separator", us(SDL_SCANCODE_KP_COMMA), 0x6C},
      {"keypad -", us(SDL_SCANCODE_KP_MINUS), 0x6D},
      {"keypad /", us(SDL_SCANCODE_KP_DIVIDE, KMOD_NUM), 0x6F},
      // Media, browser and volume keys.
      {"browser back", us(SDL_SCANCODE_AC_BACK), 0xA6},
      {"browser home", us(SDL_SCANCODE_AC_HOME), 0xAC},
      {"mute", us(SDL_SCANCODE_AUDIOMUTE), 0xAD},
      {"volume down", us(SDL_SCANCODE_VOLUMEDOWN), 0xAE},
      {"volume up", us(SDL_SCANCODE_VOLUMEUP), 0xAF},
      {"next track", us(SDL_SCANCODE_AUDIONEXT), 0xB0},
      {"previous track", us(SDL_SCANCODE_AUDIOPREV), 0xB1},
      {"stop", us(SDL_SCANCODE_AUDIOSTOP), 0xB2},
      {"play", us(SDL_SCANCODE_AUDIOPLAY), 0xB3},
      {"mail", us(SDL_SCANCODE_MAIL), 0xB4},
      {"calculator", us(SDL_SCANCODE_CALCULATOR), 0xB7},
      // Other layouts: a French digit row types symbols, yet gives digits.
      {"French 2 (é)", key(SDL_SCANCODE_2, 0xE9), '2'},
      {"French 6 (-)", key(SDL_SCANCODE_6, SDLK_MINUS), '6'},
      {"French 0 (à)", key(SDL_SCANCODE_0, 0xE0), '0'},
      // Latin letters follow the layout (French A on the US Q key, German Z
      // on the US Y key); other scripts give the letter of the place.
      {"French A", key(SDL_SCANCODE_Q, SDLK_a), 'A'},
      {"German Z", key(SDL_SCANCODE_Y, SDLK_z), 'Z'},
      {"Cyrillic ef", key(SDL_SCANCODE_A, 0x444), 'A'},
      {"Greek omega", key(SDL_SCANCODE_V, 0x3C9), 'V'},
      // Punctuation by the character typed, else by place.
      {"French comma on the US M key", key(SDL_SCANCODE_M, SDLK_COMMA), 0xBC},
      {"German minus on the US / key", key(SDL_SCANCODE_SLASH, SDLK_MINUS), 0xBD},
      {"German ö", key(SDL_SCANCODE_SEMICOLON, 0xF6), 0xBA},
      {"German ü", key(SDL_SCANCODE_LEFTBRACKET, 0xFC), 0xDB},
      {"ISO key beside left Shift", key(SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS), 0xE2},
      {"ISO key beside Enter", key(SDL_SCANCODE_NONUSHASH, SDLK_HASH), 0xDC},
      // No code.
      {"unknown", key(SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN), 0},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, so one run lists every
  // wrong key.
  for (const Case& c : cases) EXPECT_EQ(virtualKeyOf(c.key), c.vk) << c.what;
}

// isSystemKey is given only the virtual-key code, so these checks cover the two functions chained
// together, and the modifiers can reach the answer only through virtualKeyOf.
TEST(SdlKeys, F10IsTheOnlySystemKeyWithoutAlt) {
  EXPECT_TRUE(isSystemKey(virtualKeyOf(us(SDL_SCANCODE_F10))));
  EXPECT_TRUE(isSystemKey(virtualKeyOf(us(SDL_SCANCODE_F10, KMOD_LSHIFT))));
  // F9 and F11 have the codes on either side of F10's 0x79, so a range that is off by one shows up
  // here. Left Alt is included because its own code, 0x12, must not count as a system key by
  // itself.
  for (SDL_Scancode other :
       {SDL_SCANCODE_F9, SDL_SCANCODE_F11, SDL_SCANCODE_Y, SDL_SCANCODE_LALT, SDL_SCANCODE_ESCAPE})
    EXPECT_FALSE(isSystemKey(virtualKeyOf(us(other)))) << SDL_GetScancodeName(other);
}

// Shift is passed to typedCharacterOf as a separate argument and the rows leave it out of mod,
// whereas NumLock is read from the key's mod.
TEST(SdlKeys, TypedCharactersOnAUsLayout) {
  struct Case {
    SDL_Keysym key;
    bool shift;
    // 0 means the key types nothing, as for function, modifier and media keys.
    int ch;
  };
  // Control characters count as typed: Enter gives 13, and Escape gives 27 even with Shift. Keypad
  // 4 types '4' with NumLock but nothing without it, when it acts as an arrow, while keypad *
  // types its character without NumLock.
  const Case cases[] = {
      {us(SDL_SCANCODE_SLASH), false, '/'},
      {us(SDL_SCANCODE_SLASH), true, '?'},
      {us(SDL_SCANCODE_A), false, 'a'},
      {us(SDL_SCANCODE_A), true, 'A'},
      {us(SDL_SCANCODE_1), true, '!'},
      {us(SDL_SCANCODE_1), false, '1'},
      {us(SDL_SCANCODE_RETURN), false, 13},
      {us(SDL_SCANCODE_ESCAPE), true, 27},
      {us(SDL_SCANCODE_F6), false, 0},
      {us(SDL_SCANCODE_F10), false, 0},
      {us(SDL_SCANCODE_LSHIFT), true, 0},
      {us(SDL_SCANCODE_APOSTROPHE), true, '"'},
      {us(SDL_SCANCODE_KP_4, KMOD_NUM), false, '4'},
      {us(SDL_SCANCODE_KP_PERIOD, KMOD_NUM), false, '.'},
      {us(SDL_SCANCODE_KP_4), false, 0},
      {us(SDL_SCANCODE_KP_MULTIPLY), false, '*'},
      {us(SDL_SCANCODE_AUDIOPLAY), false, 0},
  };
  // These rows have no label, so the scancode's name and the shift flag identify a failing one;
  // both are needed because a place such as the slash key appears once with Shift and once
  // without.
  for (const Case& c : cases)
    EXPECT_EQ(typedCharacterOf(c.key, c.shift), c.ch)
        << SDL_GetScancodeName(c.key.scancode) << " shift " << c.shift;
}

}  // namespace
