// What the runner does with the window after a frame is presented: the
// screenshots asked for, and the check that the window shows the back buffer.
#pragma once

#include <vector>

#include "app/sim/sim_options.h"

class Canvas;
class SoftwareCanvas;

// Writes the screenshots asked for after `frame`, each as a 24-bit .bmp.
// False (with a message on stderr) when one could not be written.
bool writeShots(const std::vector<ShotRequest>& shots, int frame, const SoftwareCanvas& window);

// False, with the frame and the first differing pixel on stderr, when the
// window's image differs from the back buffer.
bool windowShowsBackBuffer(int frame, const SoftwareCanvas& window, const Canvas& back);
