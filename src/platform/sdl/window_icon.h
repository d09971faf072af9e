// The window's icons: the built-in ones, or a plain stand-in while a build
// has none.
#pragma once

#include "resources/icons.h"

// Never null: icon id when the executable holds it, else a stand-in of the
// icon's size (107: 32 x 32, anything else 16 x 16).
const IconResource* iconOrPlaceholder(int id);
