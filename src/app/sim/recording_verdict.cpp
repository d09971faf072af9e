/*
 * Judges recorded bytes by decoding them, starting a headless game at the recorded clock,
 * replaying the frames and comparing the outcome with the claim. verifyRecording works in stages
 * and returns at the first failure: format, build, what the recording alone can show, start-up,
 * then the replay. play gathers what happened into a ReplayFacts, which replayFault reads only
 * once the replay has finished and its result has matched. The result and initials come from the
 * game's current state, so they are read while the HeadlessGame still exists.
 */
#include "app/sim/recording_verdict.h"

#include <utility>

#include "app/sim/headless_game.h"
#include "app/sim/strict_checks.h"
#include "app/sim/typed_initials.h"
#include "replay/game_boundaries.h"
#include "replay/game_snapshot.h"
#include "replay/replay_player.h"
#include "shell/frame_loop.h"
#include "shell/shell_globals.h"

namespace {

// Works on a copy, so whatever was filled in before the failure (ticket, frame count, replayed
// result) goes out with the reason.
RecordingVerdict judged(RecordingVerdict v, VerdictKind kind, std::string reason) {
  v.kind = kind;
  v.reason = std::move(reason);
  return v;
}

// What the recording says of itself, before anything is played.
void describe(const Recording& r, RecordingVerdict& v) {
  v.ticket = r.ticket;
  v.startClock = r.startClock;
  v.frames = r.frameCount();
  // Unsigned subtraction carries across a clock wrap: a start at 4294967290 and a last frame at 10
  // give 16 ms. Without frames there is no last clock to read.
  v.durationMs = r.frameCount() > 0 ? r.frameClocks.back() - r.startClock : 0;
}

std::string budgetFault(const Recording& r, const VerifyRules& rules) {
  // With a budget of 100, 100 frames pass and 101 do not; the loose check is held to this too.
  if (r.frameCount() <= rules.frameBudget) return "";
  return "the recording runs " + std::to_string(r.frameCount()) +
         " frames, more than the budget of " + std::to_string(rules.frameBudget) +
         "; nothing was played";
}

// What the replay saw as it went.
struct ReplayFacts {
  std::uint32_t framesRun = 0;
  std::uint32_t inactiveFrames = 0;
  bool stopped = false;  // by the caller's hook
  bool finished = false;
  GameBoundaries games;
};

// Plays the recording frame by frame as the runner and the desktop replay
// do; the game is left as the replay ended.
ReplayFacts play(HeadlessGame& game, ReplayPlayer& player, const VerifyHooks& hooks) {
  ReplayFacts facts;
  HeadlessServices& svc = game.services();
  if (hooks.beforeReplay) hooks.beforeReplay(game);
  // framesRun still holds the previous frame while input is handed over, so a change seen during
  // handOver for frame 5 is noted at frame 4, and one seen after runFrame at frame 5.
  const auto look = [&facts] { facts.games.observe(facts.framesRun); };
  const std::uint32_t count = player.frameCount();
  for (std::uint32_t frame = 1; frame <= count && !svc.quitPosted(); ++frame) {
    svc.setClock(player.clockOf(frame));
    player.handOver(frame, look);
    // Input just handed over can quit the game; this frame then does not run, framesRun stays
    // short of the count, and the replay is unfinished.
    if (svc.quitPosted()) break;
    if (!frameMayRun()) ++facts.inactiveFrames;
    game.runFrame();
    facts.framesRun = frame;
    look();
    const bool goOn = !hooks.afterFrame || hooks.afterFrame(static_cast<int>(frame), game);
    // Sounds are taken every frame, whether or not anyone looks at them.
    svc.takeSounds();
    // Returning here leaves finished false, so even a stop after the last frame ends in a refusal.
    if (!goOn) {
      facts.stopped = true;
      return facts;
    }
  }
  // What came after the last frame (the key that ended its game).
  if (facts.framesRun == count && !svc.quitPosted()) player.handOver(count + 1, look);
  facts.finished = facts.framesRun == count && player.finished();
  return facts;
}

// The strict checks on what the replay did, the first failing one's reason.
std::string replayFault(const Recording& r, const ReplayFacts& facts, const VerifyRules& rules,
                        const std::string& initials) {
  if (facts.games.startFrame() != r.gameStartFrame)
    return "the game starts at frame " + std::to_string(facts.games.startFrame()) +
           ", not at frame " + std::to_string(r.gameStartFrame) + " as recorded";
  if (facts.inactiveFrames > rules.inactiveFrames)
    return std::to_string(facts.inactiveFrames) +
           " frames ran while the window was inactive, where at most " +
           std::to_string(rules.inactiveFrames) + " may";
  // The zero test also refuses a recording without frames, where an end frame of 0 would equal
  // frameCount().
  if (facts.games.inGame() || facts.games.endFrame() == 0 ||
      facts.games.endFrame() != r.frameCount())
    return "the recording does not end with its game over";
  if (const int code = untypableInitial(initials); code >= 0)
    return "the initials hold character code " + std::to_string(code) + ", which no key types";
  return "";
}

}  // namespace

RecordingVerdict verifyRecording(std::span<const std::uint8_t> bytes, const VerifyRules& rules) {
  VerifyHooks hooks;
  hooks.surfaces = HeadlessServices::unpainted();
  return verifyRecording(bytes, rules, hooks);
}

RecordingVerdict verifyRecording(std::span<const std::uint8_t> bytes, const VerifyRules& rules,
                                 const VerifyHooks& hooks) {
  RecordingVerdict v;
  if (bytes.size() > kMaxRecordingBytes)
    return judged(v, VerdictKind::malformed, "the recording " + tooLargeReason(bytes.size()));
  Recording recording;
  std::string error;
  if (!decodeRecording(bytes.data(), bytes.size(), recording, error))
    return judged(v, VerdictKind::malformed, "the recording " + error);
  describe(recording, v);
  if (!playableHere(recording, error))
    return judged(v, VerdictKind::unplayable, "the recording " + error);
  // Each later check runs only while fault is empty, so the first reason found is the one
  // reported.
  std::string fault = budgetFault(recording, rules);
  if (fault.empty() && rules.strict) fault = clockScheduleFault(recording, rules.clockJitterMs);
  if (fault.empty() && rules.strict) fault = ticketFault(recording);
  if (!fault.empty()) return judged(v, VerdictKind::refused, fault);

  HeadlessGame game(recording.startClock, hooks.settingsPath, hooks.surfaces);
  // startUpFault compares the live generator and hullSeed with the recording and may reseed the
  // generator as it searches, so it must run straight after start-up and before restoreStartUp.
  if (rules.strict) fault = startUpFault(recording, rules.startUpMs);
  if (!fault.empty()) return judged(v, VerdictKind::refused, fault);
  // The recording is moved away here; later code must read player.recording() instead.
  ReplayPlayer player(std::move(recording));
  player.restoreStartUp();
  const ReplayFacts facts = play(game, player, hooks);
  if (hooks.afterReplay) hooks.afterReplay(static_cast<int>(facts.framesRun), game);

  v.replayed = currentResult();
  if (!facts.games.inGame() && facts.games.enteredRow() >= 0)
    v.initials = currentTable()[facts.games.enteredRow()].initials.data();
  const Recording& played = player.recording();
  if (!facts.finished)
    return judged(v, VerdictKind::refused,
                  "the replay stopped at frame " + std::to_string(facts.framesRun) + " of " +
                      std::to_string(played.frameCount()));
  if (const std::string d = resultDifference(v.replayed, played.claimed); !d.empty())
    return judged(v, VerdictKind::refused, "the replayed game does not end as claimed: " + d);
  if (rules.strict) fault = replayFault(played, facts, rules, v.initials);
  if (!fault.empty()) return judged(v, VerdictKind::refused, fault);
  v.kind = VerdictKind::verified;
  return v;
}
