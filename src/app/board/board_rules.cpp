#include "app/board/board_rules.h"

#include "play/primary_mode.h"
#include "replay/game_snapshot.h"
#include "shell/shell.h"

namespace {

// A difference this large is a clock running backwards (mod 2^32), not a
// wait: no window stays away for 24 days.
constexpr std::uint32_t kBackwards = 0x80000000u;

std::string frameFault(std::uint32_t frame, std::uint32_t delta) {
  std::string what;
  if (delta == 0)
    what = "stands still";
  else if (delta >= kBackwards)
    what = "runs backwards";
  else
    what = "races: " + std::to_string(delta) + " ms after the frame before, at least " +
           std::to_string(FrameSchedule::kFrameMs);
  return "the frame clock " + what + " at frame " + std::to_string(frame);
}

}  // namespace

std::string clockScheduleFault(const Recording& r) {
  std::uint32_t before = r.startClock;
  for (std::uint32_t f = 0; f < r.frameCount(); ++f) {
    const std::uint32_t clock = r.frameClocks[f];
    const std::uint32_t delta = clock - before;
    // The first frame may come at once after start-up (its schedule starts
    // there), but never before it.
    const bool first = f == 0;
    if (delta >= kBackwards || (!first && delta < FrameSchedule::kFrameMs))
      return frameFault(f + 1, delta);
    before = clock;
  }
  return "";
}

std::string initialsFault(const std::string& initials) {
  if (initials.empty() || initials.size() > 3) return "the initials are not 1 to 3 characters";
  for (unsigned char c : initials) {
    if (c < 0x20 || c > 0x7e)
      return "the initials hold character code " + std::to_string(c) + ", which no key types";
  }
  return "";
}

UploadCheck checkUpload(std::span<const std::uint8_t> bytes, std::uint32_t maxFrames) {
  UploadCheck out;
  std::string error;
  if (!decodeRecording(bytes.data(), bytes.size(), out.recording, error)) {
    out.reason = "the recording " + error;
    return out;
  }
  out.wellFormed = true;
  const Recording& r = out.recording;
  if (!playableHere(r, error)) {
    out.reason = "the recording " + error;
    return out;
  }
  if (r.frameCount() > maxFrames) {
    out.reason = "the recording runs " + std::to_string(r.frameCount()) +
                 " frames; this board plays at most " + std::to_string(maxFrames);
    return out;
  }
  out.reason = clockScheduleFault(r);
  if (!out.reason.empty()) return out;
  if (r.claimed.state != TITLE) {
    out.reason = "the recording ends before its game is over";
    return out;
  }
  out.durationMs = r.frameCount() ? r.frameClocks.back() - r.startClock : 0;
  out.ok = true;
  return out;
}
