/*
 * Decides when a frame may start, and passes messages and frames through the recorder if there is
 * one, else straight to the shell. runFrame() checks only the window, not the schedule, so due()
 * is asked first.
 */
#include "shell/frame_loop.h"

#include "replay/game_recorder.h"
#include "shell/shell.h"
#include "shell/shell_globals.h"

bool FrameSchedule::due(std::uint32_t now) const {
  // Compared as unsigned 32-bit values, as the clock itself is.
  return !(lastStart_ >= now - (kFrameMs - 1));
}

std::uint32_t FrameSchedule::waitMs(std::uint32_t now) const {
  if (due(now)) return 0;
  const std::uint32_t elapsed = now - lastStart_;
  // Started at 1000 and asked at 1020, the wait is 34 - 20 = 14. The 1 serves a start numerically
  // ahead of now, which due() refuses: 0 would mean due.
  return elapsed >= kFrameMs ? 1 : kFrameMs - elapsed;
}

bool frameMayRun() {
  return !windowInactive;
}

LResult FrameLoop::dispatch(const Message& msg) {
  return recorder_ ? recorder_->dispatch(msg) : dispatchMessage(msg);
}

bool FrameLoop::due(std::uint32_t now) const {
  return frameMayRun() && schedule_.due(now);
}

bool FrameLoop::runFrame(std::uint32_t now) {
  if (!frameMayRun()) return false;
  schedule_.started(now);
  if (recorder_) {
    recorder_->runFrame(now);
  } else {
    ::runFrame();
  }
  return true;
}

int FrameLoop::waitMs(std::uint32_t now) const {
  return frameMayRun() ? static_cast<int>(schedule_.waitMs(now)) : -1;
}
