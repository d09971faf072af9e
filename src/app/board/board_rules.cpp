#include "app/board/board_rules.h"

#include "app/sim/strict_checks.h"
#include "replay/game_snapshot.h"

UploadCheck checkUpload(std::span<const std::uint8_t> bytes) {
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
  // The same checks, in the same order, as the strict verification makes
  // before it plays a frame.
  out.reason = clockScheduleFault(r, 0);
  if (out.reason.empty()) out.reason = ticketFault(r);
  if (!out.reason.empty()) return out;
  out.durationMs = r.frameCount() ? r.frameClocks.back() - r.startClock : 0;
  out.ok = true;
  return out;
}
