// What the runner's game draws with, from --canvas and --no-text: the
// software canvas (the default), GDI's in the Windows builds, or none at all
// (the rules run as ever, no pixel is painted), and fonts that draw nothing
// when text is left out.
#pragma once

#include <string>

#include "app/sim/sim_options.h"
#include "platform/headless/headless_services.h"

// False with the reason in error when the canvas asked for is not in this build.
bool drawingSurfaces(const SimOptions& options, HeadlessServices::Surfaces& out,
                     std::string& error);
