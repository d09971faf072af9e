// kembrik --replay FILE: the SDL window lent to the recording's watcher
// (replay/replay_watch.h), which plays the recording in it.
#pragma once

#include <cstdint>
#include <functional>

#include "app/sdl/frame_log.h"
#include "replay/replay_watch.h"

class SdlServices;

class SdlWatchWindow : public WatchWindow {
 public:
  explicit SdlWatchWindow(SdlServices& sdl) : sdl_(sdl) {}

  // Of the messages the watcher leaves, the system keys still go to the
  // window's own handling; the rest are dropped.
  void pumpMessages(const std::function<bool(const Message&)>& watcher) override;
  bool quitPosted() override;
  void waitForMessage(int timeoutMs) override;
  std::uint32_t timeGetTime() override;
  void setSilent(bool silent) override;
  void close(const Message& msg) override;
  void frameStarted(std::uint32_t now) override { log_.frameStarted(now); }
  int exitCode() override;

 private:
  SdlServices& sdl_;
  FrameLog log_;
};
