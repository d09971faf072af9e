// kembrik-sim: the real game (the same application, modes and window
// procedure) on the headless platform, with a virtual clock, scripted input,
// traces and screenshots. A run is a pure function of its clock and input.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "shell/application.h"
#include "shell/shell_globals.h"
#include "sim/bot.h"
#include "sim/headless_game.h"
#include "sim/input_script.h"
#include "sim/scripted_events.h"
#include "sim/sim_options.h"
#include "sim/trace.h"
#include "sim/window_checks.h"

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
             TraceWriter& trace) {
  std::string error;
  if (!parseSimOptions(argc, argv, opt, error)) {
    std::fprintf(stderr, "kembrik-sim: %s\n%s", error.c_str(), kSimUsage);
    return false;
  }
  if (!opt.inputPath.empty()) {
    std::string text;
    OpenFailure why;
    if (!readWholeFile(opt.inputPath.c_str(), text, &why)) {
      return fail("cannot read input file '" + opt.inputPath + "': " + why.reason);
    }
    if (!parseInputScript(text, events, error)) return fail(opt.inputPath + ":" + error);
  }
  if (!opt.tracePath.empty() && !trace.open(opt.tracePath, error)) return fail(error);
  return true;
}

// Frames 1 to opt.frames, or until the game quits; after each one is
// presented its trace line, screenshots and window check. Returns the exit
// status; framesRun counts the frames that ran.
int runFrames(HeadlessGame& game, const SimOptions& opt, ScriptedEvents& script, TraceWriter& trace,
              int& framesRun) {
  HeadlessServices& svc = game.services();
  Bot bot;
  int status = 0;
  for (int frame = 1; frame <= opt.frames && !svc.quitPosted(); ++frame) {
    game.beginFrame(frame);
    script.deliver(frame, svc);
    if (opt.bot) letBotPlay(bot, frame, game.playMode());
    if (svc.quitPosted()) break;
    game.runFrame();
    framesRun = frame;

    if (trace.enabled()) trace.write({frame, svc.timeGetTime(), svc.takeSounds()}, game.playMode());
    if (!writeShots(opt.shots, frame, svc.window())) status = kBadArguments;
    if (opt.checkPresent && application &&
        !windowShowsBackBuffer(frame, svc.window(), application->backBuffer())) {
      return kWindowDiffers;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  SimOptions opt;
  std::vector<SimEvent> events;
  TraceWriter trace;
  if (!prepare(argc, argv, opt, events, trace)) return kBadArguments;

  HeadlessGame game(opt.clock, opt.settingsPath);
  ScriptedEvents script(std::move(events));
  int framesRun = 0;
  int status = runFrames(game, opt, script, trace, framesRun);
  if (!trace.close()) {
    fail("cannot write trace file '" + opt.tracePath + "'");
    status = kBadArguments;
  }
  std::printf("%s\n", summaryLine(framesRun, game.playMode()).c_str());
  return status;
}
