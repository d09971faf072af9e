// Plays a recording back through the shell. The front end starts the shell
// as usual with the clock at startClock(), calls restoreStartUp(), and then
// for every frame F from 1: setting its clock to clockOf(F), handOver(F) and
// runFrame(). After frame frameCount() the recording is over once
// handOver(frameCount() + 1) has delivered what came after the last frame;
// frames after that run with no input, and the game goes on by itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/win_types.h"
#include "replay/replay_file.h"

class ReplayPlayer {
 public:
  explicit ReplayPlayer(Recording recording) : recording_(std::move(recording)) {}

  const Recording& recording() const { return recording_; }
  std::uint32_t frameCount() const { return recording_.frameCount(); }
  std::uint32_t startClock() const { return recording_.startClock; }
  std::uint32_t gameStartFrame() const { return recording_.gameStartFrame; }

  // After startShell(): see game_snapshot.h.
  void restoreStartUp() const;

  // The clock frame F ran at; past the recording, 34 ms a frame on from its
  // last frame.
  std::uint32_t clockOf(std::uint32_t frame) const;

  // Delivers the recorded messages of frame F (those that came before it ran)
  // through dispatchMessage, each once; earlier frames' undelivered ones go
  // first. afterEach, when given, is called after each of them.
  void handOver(std::uint32_t frame, const std::function<void()>& afterEach = {});

  // Every recorded message has been delivered.
  bool finished() const { return next_ >= recording_.messages.size(); }

  static Message toMessage(const RecordedMessage& m);

 private:
  Recording recording_;
  std::size_t next_ = 0;
};

// Reads the recording at path and checks that this build plays it the way it
// was played (same build, same rule tables); false with one line naming the
// file otherwise.
bool loadPlayableRecording(const std::string& path, Recording& out, std::string& error);
