// The window's icon: the one the front end gave, or a plain stand-in while a
// build has none.
#pragma once

#include "platform/window_description.h"

// Always with pixels: the window's large icon (a window here has one icon,
// and the large one scales down best), else a 32 x 32 stand-in.
IconImage largeIconOf(const WindowDescription& window);
