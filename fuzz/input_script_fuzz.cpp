// libFuzzer entry for kembrik-sim's input script: any text is either refused
// with a message naming its line, or gives events in frame order whose every
// value lies in the range its event accepts, and the same text gives the same
// events again.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/sim/input_script.h"

namespace {

bool within(int v, int min, int max) {
  return v >= min && v <= max;
}

// The ranges the runner hands on: mouse coordinates fit the message's 16
// bits, codes a byte, and set-up positions the window's 16-bit coordinates.
bool plausible(const SimEvent& e) {
  auto position = [](float v) { return v >= -32768.0f && v <= 32767.0f; };
  if (!within(e.frame, 1, 100000000) || !position(e.x) || !position(e.y)) return false;
  switch (e.kind) {
    case SimEventKind::Down:
    case SimEventKind::Move:
    case SimEventKind::Up:
      return within(e.a, -32768, 65535) && within(e.b, -32768, 65535);
    case SimEventKind::KeyDown:
    case SimEventKind::KeyUp:
    case SimEventKind::Char:
    case SimEventKind::SysChar:
      return within(e.a, 0, 255);
    case SimEventKind::Activate:
      return within(e.a, 0, 1);
    case SimEventKind::SpawnTab:
      return e.b == -1 || e.b == 1;
    default:
      return true;
  }
}

bool same(const SimEvent& l, const SimEvent& r) {
  return l.frame == r.frame && l.kind == r.kind && l.a == r.a && l.b == r.b && l.x == r.x &&
         l.y == r.y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<SimEvent> events;
  std::string error;
  if (!parseInputScript(text, events, error)) {
    // "LINE: what is wrong: 'the line'", with nothing handed back.
    if (error.empty() || error[0] < '1' || error[0] > '9' || !events.empty()) std::abort();
    return 0;
  }
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (!plausible(events[i])) std::abort();
    if (i > 0 && events[i - 1].frame > events[i].frame) std::abort();
  }
  std::vector<SimEvent> again;
  if (!parseInputScript(text, again, error) || again.size() != events.size()) std::abort();
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (!same(events[i], again[i])) std::abort();
  }
  return 0;
}
