/*
 * Points the process-wide game folders at the given pictures before the replay starts, then
 * verifies the bytes under strict rules and the frame budget.
 */
#include "app/board/board_verify.h"

#include "platform/game_folders.h"

RecordingVerdict verifyUpload(std::span<const std::uint8_t> bytes, const VerifyLimits& limits) {
  GameFolders folders{{limits.artFolder}, limits.artFolder};
  folders.reportArt = false;  // the worker's stderr is no one's to read
  setGameFolders(folders);
  VerifyRules rules;
  rules.strict = true;
  rules.frameBudget = limits.maxFrames;
  return verifyRecording(bytes, rules);
}
