// KEMBRIK_FRAME_LOG=path: one line per frame start with its clock reading, for
// measuring the frame pacing from outside and for tests to count frames. Off
// unless asked for.
#pragma once

#include <cstdint>
#include <cstdio>

class FrameLog {
 public:
  FrameLog();
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  void frameStarted(std::uint32_t now);

 private:
  std::FILE* file_ = nullptr;
};
