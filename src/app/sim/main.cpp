// kembrik-sim: the real game (the same application, modes and window
// procedure) on the headless platform, with a virtual clock, scripted input,
// traces and screenshots. A run is a pure function of its clock and input.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/sim/bot.h"
#include "app/sim/drawing_surfaces.h"
#include "app/sim/headless_game.h"
#include "app/sim/input_script.h"
#include "app/sim/recording_verdict.h"
#include "app/sim/scripted_events.h"
#include "app/sim/sim_options.h"
#include "app/sim/trace.h"
#include "app/sim/window_checks.h"
#include "engine/shown_text.h"
#include "platform/file_system.h"
#include "platform/game_folders.h"
#include "replay/game_recorder.h"
#include "replay/recording_files.h"
#include "replay/replay_player.h"
#include "shell/application.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kWindowDiffers = 3;

bool fail(const std::string& message) {
  std::fprintf(stderr, "kembrik-sim: %s\n", message.c_str());
  return false;
}

// The command line, the input script and the trace file, each checked before
// anything runs. False after saying what is wrong.
bool prepare(int argc, char** argv, SimOptions& opt, std::vector<SimEvent>& events,
             TraceWriter& trace, std::optional<ReplayPlayer>& replay,
             HeadlessServices::Surfaces& surfaces) {
  std::string error;
  if (!parseSimOptions(argc, argv, opt, error)) {
    std::fprintf(stderr, "kembrik-sim: %s\n%s", error.c_str(), kSimUsage);
    return false;
  }
  if (opt.help) return true;
  if (!drawingSurfaces(opt, surfaces, error)) return fail(error);
  if (!opt.inputPath.empty()) {
    std::string text;
    OpenFailure why;
    if (!readWholeFile(opt.inputPath.c_str(), text, &why)) {
      return fail("cannot read input file '" + shownText(opt.inputPath) + "': " + why.reason);
    }
    if (!parseInputScript(text, events, error)) return fail(opt.inputPath + ":" + error);
    if (opt.record && ScriptedEvents(events).setsUp())
      return fail("--record keeps input only; " + opt.inputPath +
                  " sets up objects (spawn, special), which no recording holds");
  }
  if (!opt.replayPath.empty() && !opt.verify) {
    Recording recording;
    if (!loadPlayableRecording(opt.replayPath, recording, error)) return fail(error);
    replay.emplace(std::move(recording));
    if (!opt.framesGiven) opt.frames = static_cast<int>(replay->frameCount());
  }
  if (!opt.tracePath.empty() && !trace.open(opt.tracePath, error)) return fail(error);
  return true;
}

// Where a frame's input comes from and what runs it: the script and the bot
// through the frame loop (and its recorder), or a recording.
struct FrameFeed {
  std::function<void(int frame)> input;
  std::function<void()> run;
};

FrameFeed scriptFeed(HeadlessGame& game, const SimOptions& opt, ScriptedEvents& script, Bot& bot) {
  const ScriptedEvents::Dispatch dispatch = [&game](const Message& m) { game.dispatch(m); };
  auto input = [&game, &opt, &script, &bot, dispatch](int frame) {
    script.deliver(frame, game.services(), dispatch);
    if (opt.bot) letBotPlay(bot, frame, game.playMode(), dispatch);
  };
  return {input, [&game] { game.runFrame(); }};
}

// A recording's messages at the clock each frame ran at, the frames run as
// the recorded ones did.
FrameFeed replayFeed(HeadlessGame& game, ReplayPlayer& replay) {
  return {[&game, &replay](int frame) {
            game.services().setClock(replay.clockOf(static_cast<std::uint32_t>(frame)));
            replay.handOver(static_cast<std::uint32_t>(frame));
          },
          [&game] { game.runFrame(); }};
}

// After frame `frame` is presented: its trace line, screenshots and window
// check. The sounds it started are taken whether traced or not. False when
// the window check failed (status is then kWindowDiffers).
bool afterFrame(int frame, HeadlessGame& game, const SimOptions& opt, TraceWriter& trace,
                int& status) {
  HeadlessServices& svc = game.services();
  std::vector<int> sounds = svc.takeSounds();
  if (trace.enabled()) trace.write({frame, svc.timeGetTime(), std::move(sounds)}, game.playMode());
  if (!writeShots(opt.shots, frame, svc.window())) status = kBadArguments;
  if (opt.checkPresent && application &&
      !windowShowsBackBuffer(frame, svc.window(), application->backBuffer())) {
    status = kWindowDiffers;
    return false;
  }
  return true;
}

// Frames 1 to opt.frames, or until the game quits. Returns the exit status;
// framesRun counts the frames that ran.
int runFrames(HeadlessGame& game, const SimOptions& opt, const FrameFeed& feed, TraceWriter& trace,
              int& framesRun) {
  HeadlessServices& svc = game.services();
  // The check covers the compare that a real window's presenting does.
  if (opt.checkPresent) svc.window().compareCopies(true);
  int status = 0;
  for (int frame = 1; frame <= opt.frames && !svc.quitPosted(); ++frame) {
    game.beginFrame(frame);
    feed.input(frame);
    if (svc.quitPosted()) break;
    feed.run();
    framesRun = frame;
    if (!afterFrame(frame, game, opt, trace, status)) break;
  }
  return status;
}

// A shot asked for after the run's end was never taken: no file, but a line.
bool allShotsTaken(const SimOptions& opt, int framesRun) {
  bool all = true;
  for (const ShotRequest& shot : opt.shots) {
    if (shot.frame <= framesRun) continue;
    fail("--shot " + std::to_string(shot.frame) + ":" + shownText(shot.path) +
         " was never taken: the run ended after frame " + std::to_string(framesRun));
    all = false;
  }
  return all;
}

// --verify: the recording judged by the verification the board runs, the
// frames traced, shot and checked on the way as any run's are.
int verifyFile(const SimOptions& opt, HeadlessServices::Surfaces surfaces, TraceWriter& trace) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!readRecordingBytes(opt.replayPath, bytes, error)) {
    fail(error);
    return kBadArguments;
  }
  GameFolders quiet;  // the current folder, its missing pictures untold
  quiet.reportArt = false;
  setGameFolders(quiet);
  VerifyRules rules;
  rules.strict = !opt.loose;
  rules.frameBudget = opt.frameBudget;
  int status = 0;
  VerifyHooks hooks;
  hooks.settingsPath = opt.settingsPath;
  hooks.surfaces = std::move(surfaces);
  hooks.beforeReplay = [&opt](HeadlessGame& game) {
    if (opt.checkPresent) game.services().window().compareCopies(true);
  };
  hooks.afterFrame = [&](int frame, HeadlessGame& game) {
    return afterFrame(frame, game, opt, trace, status);
  };
  Recording header;
  const bool decoded = decodeRecording(bytes.data(), bytes.size(), header, error);
  std::string summary;
  int framesRun = 0;
  hooks.afterReplay = [&](int frames, HeadlessGame& game) {
    framesRun = frames;
    summary = summaryLine(frames, game.playMode(), decoded ? &header.claimed : nullptr);
  };
  const RecordingVerdict verdict = verifyRecording(bytes, rules, hooks);
  if (!trace.close()) {
    fail("cannot write trace file '" + shownText(opt.tracePath) + "'");
    status = kBadArguments;
  }
  if (!summary.empty() && !allShotsTaken(opt, framesRun)) status = kBadArguments;
  // The plain line gives the score as the game shows it, in tens (a trailing
  // zero); the summary's JSON keeps the game's own count.
  if (status == 0 && verdict.ok())
    std::printf("verified: score %d0, level %d\n", static_cast<int>(verdict.replayed.score),
                static_cast<int>(verdict.replayed.level));
  if (status == 0 && !verdict.ok()) {
    fail(shownText(opt.replayPath) + ": " + verdict.reason);
    status = verdict.kind == VerdictKind::refused ? 1 : kBadArguments;
  }
  // The verdict's line comes before the summary, which stays the last line.
  if (!summary.empty()) std::printf("%s\n", summary.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A trace or summary on stdout has the same bytes on every system.
  useBinaryMode(stdout);
  SimOptions opt;
  std::vector<SimEvent> events;
  TraceWriter trace;
  std::optional<ReplayPlayer> replay;
  HeadlessServices::Surfaces surfaces;
  if (!prepare(argc, argv, opt, events, trace, replay, surfaces)) return kBadArguments;
  if (opt.help) {
    std::fputs(kSimUsage, stdout);
    return 0;
  }
  if (opt.verify) return verifyFile(opt, std::move(surfaces), trace);

  GameRecorder recorder;
  HeadlessGame game(replay ? replay->startClock() : opt.clock, opt.settingsPath,
                    std::move(surfaces), opt.record ? &recorder : nullptr);
  if (replay) replay->restoreStartUp();
  if (opt.record) recorder.startUp(opt.clock);
  ScriptedEvents script(std::move(events));
  Bot bot;
  const FrameFeed feed = replay ? replayFeed(game, *replay) : scriptFeed(game, opt, script, bot);
  int framesRun = 0;
  int status = runFrames(game, opt, feed, trace, framesRun);
  // What came after the recording's last frame (the key that ended its game).
  if (replay && framesRun == static_cast<int>(replay->frameCount()) &&
      !game.services().quitPosted())
    replay->handOver(replay->frameCount() + 1);
  if (opt.record) recorder.shutDown();
  if (!trace.close()) {
    fail("cannot write trace file '" + shownText(opt.tracePath) + "'");
    status = kBadArguments;
  }
  if (!allShotsTaken(opt, framesRun)) status = kBadArguments;
  const RecordedResult* claimed = replay ? &replay->recording().claimed : nullptr;
  std::printf("%s\n", summaryLine(framesRun, game.playMode(), claimed).c_str());
  return status;
}
