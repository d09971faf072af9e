// Which initials a player can type. The game appends the virtual-key code of
// each key released (Shift types code 16), so an initial
// is any code a keyboard's key sends; codes no key sends (none, the mouse
// buttons, the unassigned and reserved ones) can only come from an edited
// recording.
#pragma once

#include <string_view>

bool keyTypes(unsigned char code);

// The first character of initials no key types, or -1 when every one can be typed.
int untypableInitial(std::string_view initials);
