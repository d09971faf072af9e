/*
 * Packs glyph coverage into value and count bytes and expands it again. Both directions share
 * isRunValue, which decides whether a count follows; changing it makes tables already packed
 * unreadable.
 */
#include "platform/software/canvas/coverage_runs.h"

#include <algorithm>
#include <cstddef>

namespace coverage_runs {

namespace {

constexpr bool isRunValue(std::uint8_t v) {
  return v == 0 || v == 255;
}
constexpr std::size_t kLongestRun = 256;  // a count byte holds 0..255 more

}  // namespace

std::vector<std::uint8_t> pack(std::span<const std::uint8_t> coverage) {
  std::vector<std::uint8_t> packed;
  std::size_t i = 0;
  while (i < coverage.size()) {
    const std::uint8_t v = coverage[i];
    packed.push_back(v);
    if (!isRunValue(v)) {
      ++i;
      continue;
    }
    std::size_t run = 1;
    while (i + run < coverage.size() && run < kLongestRun && coverage[i + run] == v) ++run;
    // Stored as run - 1, since a run is never empty. 300 zeros become 0, 255, 0, 43: a run of 256,
    // then one of 44.
    packed.push_back(static_cast<std::uint8_t>(run - 1));
    i += run;
  }
  return packed;
}

bool unpack(std::span<const std::uint8_t> packed, std::span<std::uint8_t> out) {
  const auto fail = [&] {
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    return false;
  };
  std::size_t read = 0, written = 0;
  while (written < out.size()) {
    if (read >= packed.size()) return fail();
    const std::uint8_t v = packed[read++];
    std::size_t run = 1;
    if (isRunValue(v)) {
      if (read >= packed.size()) return fail();
      run = std::size_t{packed[read++]} + 1;
    }
    // Compared with the room left, so written never passes out.size() and the subtraction cannot
    // wrap.
    if (run > out.size() - written) return fail();
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(written), run, v);
    written += run;
  }
  return true;
}

}  // namespace coverage_runs
