// The test build's hooks (the shipped page has none): with ?clock=MS the game
// starts on the runner's fixed clock and no timer runs; kembrik_step runs
// frames back to back on the runner's virtual clock and keeps the runner's
// trace, and a runner's input script sets a scenario up.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/sim/trace.h"
#include "app/web/page.h"
#include "app/web/test/scripted_set_up.h"
#include "platform/file_system.h"
#include "play/primary_mode.h"
#include "resources/wave_table.h"

namespace {

struct TestRun {
  std::optional<std::uint32_t> fixedStart;
  int frame = 0;
  std::string trace;
  ScriptedSetUp setUp;
};
TestRun run;

EM_JS(int, jsTestClock, (), { return kembrikTest.clock; });

}  // namespace

std::optional<std::uint32_t> testStartClock() {
  const int clock = jsTestClock();
  if (clock >= 0) run.fixedStart = static_cast<std::uint32_t>(clock);
  return run.fixedStart;
}

// n frames on the fixed clock, each after the messages waiting for it, each
// traced as the runner traces it.
extern "C" EMSCRIPTEN_KEEPALIVE void kembrik_step(int n) {
  if (!run.fixedStart) return;
  WebServices& web = page->services;
  for (int i = 0; i < n && !web.quitPosted(); ++i) {
    ++run.frame;
    const std::uint32_t clock =
        *run.fixedStart + FrameSchedule::kFrameMs * static_cast<std::uint32_t>(run.frame);
    web.setClock(clock);
    deliverMessages();
    run.setUp.apply(run.frame);
    if (!standsStill()) page->loop.runFrame(clock);
    appendTraceLine(run.trace, {run.frame, clock, web.takeSounds()}, playMode());
    run.trace += '\n';
  }
  page->storage.sync();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kembrik_trace() {
  return run.trace.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kembrik_post(int message, int wParam, int lParam) {
  page->services.post(static_cast<std::uint32_t>(message), static_cast<WParam>(wParam),
                      static_cast<LParam>(lParam));
}

// The scenario: the set-up lines of an input script, its text (NUL-ended)
// allocated by the page with malloc and freed here. Returns "" or what is
// wrong with the script.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kembrik_set_up(char* script) {
  static std::string error;
  error.clear();
  run.setUp.keep(script, error);
  std::free(script);
  return error.c_str();
}

// A WAVE resource's bytes as the page has them, or 0 and no bytes when there
// is none with that id.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* kembrik_wave_data(int id) {
  const WaveResource* wave = findWave(id);
  return wave ? wave->data : nullptr;
}

extern "C" EMSCRIPTEN_KEEPALIVE int kembrik_wave_size(int id) {
  const WaveResource* wave = findWave(id);
  return wave ? static_cast<int>(wave->size) : 0;
}

// The game as it stands, as a trace line (frame and clock 0): for a test of
// a page that runs on its own clock, such as a recording watched.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kembrik_state() {
  static std::string line;
  line.clear();
  appendTraceLine(line, {0, 0, {}}, playMode());
  return line.c_str();
}

// A recording watched at speed times the game's pace.
extern "C" EMSCRIPTEN_KEEPALIVE void kembrik_watch_speed(int speed) {
  if (page->watch && speed > 0) page->watch->setSpeed(static_cast<unsigned>(speed));
}

// The clock the session started up at, and its ticket.
extern "C" EMSCRIPTEN_KEEPALIVE double kembrik_start_clock() {
  return page->startClock;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kembrik_ticket() {
  return page->ticket.c_str();
}

// Saves a file as the game saves its own (a recording beside the table, as
// the recorder keeps it), its bytes (size of them, malloc'd) freed here; the
// page keeps it in the browser's storage at once.
extern "C" EMSCRIPTEN_KEEPALIVE bool kembrik_save_file(char* path, char* bytes, int size) {
  const bool saved = saveWholeFile(path, std::string_view(bytes, static_cast<std::size_t>(size)));
  std::free(path);
  std::free(bytes);
  page->storage.sync();
  return saved;
}
