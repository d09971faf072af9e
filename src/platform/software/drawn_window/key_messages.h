// The window messages of a key, as Windows posts them: the key's own message
// (WM_KEYDOWN / WM_KEYUP, or WM_SYSKEYDOWN / WM_SYSKEYUP for a system key)
// and the character it types (WM_CHAR, or WM_SYSCHAR after a system key; no
// character while Ctrl is held). Every backend
// that draws its own window hands its keys to this one translation, so that a
// rule mended here holds on all of them.
#pragma once

#include <vector>

#include "platform/win_types.h"

// A key as a backend hears it.
struct KeyEvent {
  bool down = false;
  int virtualKey = 0;   // 1 to 255
  int scanCode = 0;     // the key's place, where the backend knows one (else 0)
  bool repeat = false;  // a held key's repeated press
  // Whether Alt and Ctrl are held, as they stand once this event is done
  // (Alt's own release has Alt up).
  bool alt = false;
  bool ctrl = false;
  // What the key types, 1 to 255 in the 1252 code page, or 0 for nothing.
  int character = 0;
};

// Whether a key reaches the window as a system key even without Alt: F10,
// which the window system keeps for opening the menu bar.
bool isSystemKey(int virtualKey);

// Which key messages are system ones follows Windows: a key pressed while
// Alt is held, unless Ctrl is held too (so Ctrl+Alt combinations, and AltGr,
// which arrives as Ctrl+Alt, are ordinary keys); F10 always; Alt itself when
// pressed without Ctrl, and its release only when no other system key came
// while it was held (Alt+X, then Alt up, is WM_KEYUP VK_MENU); and Ctrl's
// release while Alt is held.
class KeyMessages {
 public:
  // Appends the messages of one key event to out, in the order Windows
  // posts them.
  void translate(const KeyEvent& key, std::vector<Message>& out);

 private:
  // Whether a system key message comes of the key, and what it does to the
  // state below.
  bool isSystemMessage(const KeyEvent& key);

  // Alt went down as a system key and no other system key has come since.
  bool altAlone_ = false;
};
