// Keyboard translation: SDL keys to the virtual-key codes and typed characters
// the window procedure expects.
#pragma once

#include <SDL.h>

// The virtual-key code of a key, or 0 for a key without one. Letters are
// capitals whatever Shift: the layout's own Latin letter when the key types
// one, otherwise the letter at the key's place on a US keyboard, so that a
// Cyrillic or Greek layout still gives A to Z. The digit row gives 0 to 9 by
// place whatever it types (a French layout types symbols there). Punctuation
// goes by the character typed when it is one of a US keyboard's, else by
// place; the keypad gives its number-pad codes with NumLock on and the
// navigation codes with it off (Shift swaps the two, as NumLock does).
int virtualKeyOf(const SDL_Keysym& key);

// The character a key types on a US layout with or without Shift ('/' and '?'
// share a key), or 0 when it types none. Letters come out lower case unless
// Shift is held, as a keyboard types them; keypad digits only with NumLock.
int typedCharacterOf(const SDL_Keysym& key, bool shift);
