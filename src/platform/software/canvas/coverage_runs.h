// Glyph coverage packed for the glyph tables baked into the build: most of a
// glyph's pixels are empty (0) or solid (255) and come in runs, while the
// antialiased edges between them are short and varied. So 0 and 255 are each
// followed by a count byte (the value repeats count + 1 times) and every other
// value stands for itself. Runs go on across rows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace coverage_runs {

std::vector<std::uint8_t> pack(std::span<const std::uint8_t> coverage);

// Fills `out` whole from the start of `packed` (bytes after that are the next
// glyph's); false, with `out` all 0, when `packed` ends first or a run reaches
// past the end of `out`.
bool unpack(std::span<const std::uint8_t> packed, std::span<std::uint8_t> out);

}  // namespace coverage_runs
