// kembrik-sim: the real game (the same application, modes and window
// procedure) on the headless platform, with a virtual clock, scripted input,
// traces and screenshots. A run is a pure function of its clock and input.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/armored_ship.h"
#include "enemies/power_up.h"
#include "enemies/slide_out.h"
#include "enemies/standard_ship.h"
#include "platform/headless/headless_services.h"
#include "platform/software/bmp_writer.h"
#include "play/play_globals.h"
#include "play/primary_mode.h"
#include "resources/game_window.h"
#include "shell/application.h"
#include "shell/mode_stack.h"
#include "shell/shell.h"
#include "shell/shell_globals.h"
#include "sim/bot.h"
#include "sim/input_script.h"
#include "sim/sim_options.h"
#include "sim/trace.h"

namespace {

Message toMessage(const SimEvent& e) {
  switch (e.kind) {
    case SimEventKind::Down:
      return {WM_LBUTTONDOWN, 0, makeLParam(e.a, e.b)};
    case SimEventKind::Move:
      return {WM_MOUSEMOVE, 0, makeLParam(e.a, e.b)};
    case SimEventKind::Up:
      return {WM_LBUTTONUP, 0, makeLParam(e.a, e.b)};
    case SimEventKind::KeyDown:
      return {WM_KEYDOWN, static_cast<WParam>(e.a), 0};
    case SimEventKind::KeyUp:
      return {WM_KEYUP, static_cast<WParam>(e.a), 0};
    case SimEventKind::Char:
      return {WM_CHAR, static_cast<WParam>(e.a), 0};
    case SimEventKind::SysChar:
      return {WM_SYSCHAR, static_cast<WParam>(e.a), 0};
    case SimEventKind::Command:
      return {WM_COMMAND, static_cast<WParam>(e.a), 0};
    case SimEventKind::Activate:
      return {WM_ACTIVATE, static_cast<WParam>(e.a ? WA_ACTIVE : WA_INACTIVE), 0};
    default:
      return {};
  }
}

// Scenario set-up events make objects the way the game's own rules do.
void applySetup(const SimEvent& e) {
  switch (e.kind) {
    case SimEventKind::SpawnShip: {
      auto* s = new StandardShip(e.a);
      s->x = e.x;
      s->y = e.y;
      targetList.append(s);
      break;
    }
    case SimEventKind::SpawnArmored: {
      auto* s = new ArmoredShip(e.a);
      s->x = e.x;
      s->y = e.y;
      targetList.append(s);
      break;
    }
    case SimEventKind::SpawnCapsule:
      targetList.append(new PowerUp(e.x, e.y, e.a));
      break;
    case SimEventKind::SpawnTab:
      targetList.append(new SlideOut(e.b, e.y, e.a));
      break;
    case SimEventKind::Special:
      specialShotType = e.a;
      specialShotsLeft = e.b;
      break;
    default:
      break;
  }
}

bool isSetup(SimEventKind k) {
  return k >= SimEventKind::SpawnShip;
}

PrimaryMode* playMode() {
  return dynamic_cast<PrimaryMode*>(currentMode);
}

// First pixel where the window differs from the back buffer, if any. This
// runs after every frame, so a back buffer that is a software canvas of the
// window's size (the headless one always is) is compared buffer to buffer
// rather than through two virtual calls per pixel.
bool findDifference(const SoftwareCanvas& window, const Canvas& back, int& x, int& y) {
  const auto* soft = dynamic_cast<const SoftwareCanvas*>(&back);
  const bool sameSize =
      soft && soft->width() == window.width() && soft->height() == window.height();
  const std::uint32_t* mine = window.pixels();
  const std::uint32_t* theirs = sameSize ? soft->pixels() : nullptr;
  for (y = 0; y < window.height(); ++y) {
    for (x = 0; x < window.width(); ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * window.width() + x;
      const bool differs = theirs ? colourOfPixel(mine[i]) != colourOfPixel(theirs[i])
                                  : window.pixel(x, y) != back.pixel(x, y);
      if (differs) return true;
    }
  }
  return false;
}

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SimOptions opt;
  std::string error;
  if (!parseSimOptions(argc, argv, opt, error)) {
    std::fprintf(stderr, "kembrik-sim: %s\n%s", error.c_str(), kSimUsage);
    return 2;
  }
  std::vector<SimEvent> events;
  if (!opt.inputPath.empty()) {
    std::string text;
    if (!readFile(opt.inputPath, text)) {
      std::fprintf(stderr, "kembrik-sim: cannot read input file '%s'\n", opt.inputPath.c_str());
      return 2;
    }
    if (!parseInputScript(text, events, error)) {
      std::fprintf(stderr, "kembrik-sim: %s:%s\n", opt.inputPath.c_str(), error.c_str());
      return 2;
    }
  }
  std::FILE* trace = nullptr;
  if (opt.tracePath == "-") {
    trace = stdout;
  } else if (!opt.tracePath.empty()) {
    trace = std::fopen(opt.tracePath.c_str(), "w");
    if (!trace) {
      std::fprintf(stderr, "kembrik-sim: cannot write trace file '%s'\n", opt.tracePath.c_str());
      return 2;
    }
  }

  auto svc = std::make_unique<HeadlessServices>(gameWindow(), opt.settingsPath);
  svc->setWindowProc(windowProc);
  installServices(svc.get());
  svc->setClock(opt.clock);
  // The window is painted once when it is created, before the game exists.
  windowProc(Message{WM_PAINT, 0, 0});
  startShell();

  Bot bot;
  std::size_t nextEvent = 0;
  int framesRun = 0;
  int status = 0;
  for (int frame = 1; frame <= opt.frames && !svc->quitPosted(); ++frame) {
    svc->setClock(opt.clock + FrameSchedule::kFrameMs * static_cast<std::uint32_t>(frame));
    for (; nextEvent < events.size() && events[nextEvent].frame <= frame; ++nextEvent) {
      const SimEvent& e = events[nextEvent];
      if (isSetup(e.kind)) {
        applySetup(e);
      } else {
        dispatchMessage(toMessage(e));
      }
      if (svc->quitPosted()) break;
    }
    if (opt.bot && playMode()) {
      for (const Message& m : bot.act(frame, *playMode())) dispatchMessage(m);
    }
    if (svc->quitPosted()) break;
    if (!windowInactive) runFrame();
    framesRun = frame;

    if (trace) {
      FrameFacts facts{frame, svc->timeGetTime(), svc->takeSounds()};
      std::fprintf(trace, "%s\n", traceLine(facts, playMode()).c_str());
    }
    for (const ShotRequest& shot : opt.shots) {
      if (shot.frame != frame) continue;
      const SoftwareCanvas& w = svc->window();
      if (!writeBmp24(shot.path, w.pixels(), w.width(), w.height())) {
        std::fprintf(stderr, "kembrik-sim: cannot write screenshot '%s'\n", shot.path.c_str());
        status = 2;
      }
    }
    if (opt.checkPresent && application) {
      int x = 0, y = 0;
      if (findDifference(svc->window(), application->backBuffer(), x, y)) {
        std::fprintf(stderr,
                     "kembrik-sim: frame %d: window pixel (%d, %d) is %06X, back buffer %06X\n",
                     frame, x, y, svc->window().pixel(x, y), application->backBuffer().pixel(x, y));
        status = 3;
        break;
      }
    }
  }
  if (trace && trace != stdout) std::fclose(trace);

  std::printf("%s\n", summaryLine(framesRun, playMode()).c_str());
  stopShell();
  installServices(nullptr);
  return status;
}
