// The game's window as the platform shows it: title, size, menu bar,
// accelerators, About box and icons, gathered from the shell's resource
// tables for a front end to hand to its backend.
#pragma once

#include "platform/window_description.h"

WindowDescription gameWindow();
