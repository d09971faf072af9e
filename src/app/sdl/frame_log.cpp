/*
 * Writes each frame's clock reading to a file named in the environment; with no name, or when
 * opening fails, file_ stays null and logging does nothing.
 */
#include "app/sdl/frame_log.h"

#include <cstdlib>

FrameLog::FrameLog() {
  const char* path = std::getenv("KEMBRIK_FRAME_LOG");
  if (path && *path) {
    file_ = std::fopen(path, "w");
    if (!file_) std::fprintf(stderr, "kembrik: cannot write the frame log %s\n", path);
  }
}

FrameLog::~FrameLog() {
  if (file_) std::fclose(file_);
}

void FrameLog::frameStarted(std::uint32_t now) {
  if (!file_) return;
  std::fprintf(file_, "%u\n", static_cast<unsigned>(now));
  // Flushed per line so that a reader sees each frame while the game still runs.
  std::fflush(file_);
}
