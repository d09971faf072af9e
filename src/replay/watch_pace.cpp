/*
 * Each frame's due time is worked out from a common start and the count of frames since, so
 * rounding never adds up; a watcher's key or new speed starts the count again.
 */
#include "replay/watch_pace.h"

#include "platform/win_types.h"
#include "shell/frame_loop.h"

namespace {

constexpr int kStepFrames = 3;
constexpr unsigned kFastSpeed = 4;

}  // namespace

void WatchPace::restart(std::uint32_t now) {
  paceStart_ = now;
  paced_ = 0;
}

bool WatchPace::key(int virtualKey, std::uint32_t now) {
  switch (virtualKey) {
    case VK_PAUSE:
    case VK_ESCAPE:
    case 'P':
      paused_ = !paused_;
      stepLeft_ = 0;
      break;
    case VK_F6:
      paused_ = false;
      stepLeft_ = kStepFrames;
      break;
    case '4':
      speed_ = speed_ == 1 ? kFastSpeed : 1;
      break;
    default:
      return false;
  }
  restart(now);
  return true;
}

std::int32_t WatchPace::untilDue(std::uint32_t now) const {
  const std::uint32_t due = paceStart_ + paced_ * FrameSchedule::kFrameMs / speed_;
  // The signed difference stays right when the clock wraps past 2^32.
  return static_cast<std::int32_t>(due - now);
}

void WatchPace::ran() {
  ++paced_;
  // The last frame of a step pauses again; stepLeft_ 0 means no step is under way.
  if (stepLeft_ > 0 && --stepLeft_ == 0) paused_ = true;
}

void WatchPace::setSpeed(unsigned speed, std::uint32_t now) {
  speed_ = speed;
  restart(now);
}
