// Keyboard translation: SDL key symbols to the virtual-key codes and typed
// characters the window procedure expects.
#pragma once

#include <SDL.h>

// The virtual-key code of a key (letters as capitals whatever Shift, digits as
// '0'..'9'), or 0 for a key without one.
int virtualKeyOf(SDL_Keycode sym);

// The character a key types on a US layout with or without Shift ('/' and '?'
// share a key), or 0 when it types none. Letters come out lower case unless
// Shift is held, as a keyboard types them.
int typedCharacterOf(SDL_Keycode sym, bool shift);
