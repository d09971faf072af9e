#include "replay/replay_player.h"

#include "replay/game_snapshot.h"
#include "replay/recording_files.h"
#include "shell/frame_loop.h"
#include "shell/shell.h"

void ReplayPlayer::restoreStartUp() const {
  ::restoreStartUp(recording_);
}

std::uint32_t ReplayPlayer::clockOf(std::uint32_t frame) const {
  const std::uint32_t count = frameCount();
  if (frame >= 1 && frame <= count) return recording_.frameClocks[frame - 1];
  const std::uint32_t last = count > 0 ? recording_.frameClocks[count - 1] : startClock();
  return last + FrameSchedule::kFrameMs * (frame - count);
}

void ReplayPlayer::handOver(std::uint32_t frame, const std::function<void()>& afterEach) {
  const auto& messages = recording_.messages;
  while (next_ < messages.size() && messages[next_].frame <= frame) {
    dispatchMessage(toMessage(messages[next_++]));
    if (afterEach) afterEach();
  }
}

Message ReplayPlayer::toMessage(const RecordedMessage& m) {
  // The low 32 bits are all the game reads; LParam from a 32-bit value keeps
  // its bits on a 32-bit system and is zero-extended on a 64-bit one, as the
  // message was made.
  return Message{m.message, static_cast<WParam>(m.wParam), static_cast<LParam>(m.lParam)};
}

bool loadPlayableRecording(const std::string& path, Recording& out, std::string& error) {
  if (!readRecordingFile(path, out, error)) return false;
  if (playableHere(out, error)) return true;
  error = path + " " + error;
  return false;
}
