#include "app/board/board_verify.h"

#include "app/board/board_rules.h"
#include "app/board/recording_ticket.h"
#include "app/sim/headless_game.h"
#include "platform/game_folders.h"
#include "replay/game_snapshot.h"
#include "replay/replay_player.h"

namespace {

// The initials of the row this game put into the table, found as the runner
// finds the game's row: the first row that differs from the table the game
// started with.
std::string enteredInitials(const std::array<RecordedRow, kRecordedHighScoreRows>& before) {
  const auto after = currentTable();
  for (int r = 0; r < kRecordedHighScoreRows; ++r) {
    if (!(after[r] == before[r])) return std::string(after[r].initials.data());
  }
  return "-";
}

struct Replayed {
  std::uint32_t framesRun = 0;
  bool finished = false;
  RecordedResult result;
  std::string initials;
};

// The frames as the runner's --verify runs them: each frame's recorded clock
// and messages, then what came after the last frame.
Replayed replay(const Recording& recording) {
  ReplayPlayer player(recording);
  HeadlessGame game(player.startClock());
  player.restoreStartUp();
  auto tableAtStart = currentTable();
  Replayed out;
  HeadlessServices& svc = game.services();
  for (std::uint32_t frame = 1; frame <= player.frameCount() && !svc.quitPosted(); ++frame) {
    game.beginFrame(static_cast<int>(frame));
    if (frame == player.gameStartFrame()) tableAtStart = currentTable();
    svc.setClock(player.clockOf(frame));
    player.handOver(frame);
    if (svc.quitPosted()) break;
    game.runFrame();
    out.framesRun = frame;
  }
  if (out.framesRun == player.frameCount() && !svc.quitPosted())
    player.handOver(player.frameCount() + 1);
  out.finished = player.finished();
  out.result = currentResult();
  out.initials = enteredInitials(tableAtStart);
  return out;
}

}  // namespace

BoardVerdict verifyUpload(std::span<const std::uint8_t> bytes, const VerifyLimits& limits) {
  BoardVerdict v;
  UploadCheck check = checkUpload(bytes, limits.maxFrames);
  v.wellFormed = check.wellFormed;
  v.reason = check.reason;
  if (!check.ok) return v;
  const Recording& r = check.recording;
  v.ticket = recordingTicket(r);
  v.startClock = r.startClock;
  v.frames = r.frameCount();
  v.durationMs = check.durationMs;

  GameFolders folders{{limits.artFolder}, limits.artFolder};
  folders.reportArt = false;  // the worker's stderr is no one's to read
  setGameFolders(folders);
  const Replayed played = replay(r);
  v.result = played.result;
  v.initials = played.initials;
  if (played.framesRun < r.frameCount() || !played.finished) {
    v.reason = "the replay stopped at frame " + std::to_string(played.framesRun) + " of " +
               std::to_string(r.frameCount());
    return v;
  }
  const std::string difference = resultDifference(played.result, r.claimed);
  if (!difference.empty()) {
    v.reason = "the replayed game does not end as claimed: " + difference;
    return v;
  }
  v.reason = initialsFault(played.initials);
  v.ok = v.reason.empty();
  return v;
}
