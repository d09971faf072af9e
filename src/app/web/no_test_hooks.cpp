// The shipped page has no test hooks: it always runs on the browser's clock.
#include "app/web/page.h"

std::optional<std::uint32_t> testStartClock() {
  return std::nullopt;
}
