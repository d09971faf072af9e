#include "app/sim/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "app/sim/sim_options.h"
#include "engine/shown_text.h"

namespace {

bool toInt(const std::string& s, long long min, long long max, int& out) {
  long long v = 0;
  if (!parseWholeNumber(s.c_str(), min, max, v)) return false;
  out = static_cast<int>(v);
  return true;
}

// Set-up positions stay within the 16-bit client coordinates that the
// window's messages carry: far enough off screen for any scenario, and far
// from the 32-bit overflow that drawing an object's outline meets at 2^31.
constexpr float kMinPosition = -32768.0f;
constexpr float kMaxPosition = 32767.0f;
constexpr const char* kPositionRange = " (positions from -32768 to 32767)";

bool toPosition(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (*end != '\0' || !(v >= kMinPosition && v <= kMaxPosition)) return false;
  out = v;
  return true;
}

struct Shape {
  const char* word;
  const char* word2;  // second word for "spawn ..."; null otherwise
  SimEventKind kind;
  const char* args;  // i: integer, f: float, m: mouse coordinate, k: key/char code, s: side
  const char* usage;
};

constexpr Shape kShapes[] = {
    {"down", nullptr, SimEventKind::Down, "mm", "down X Y"},
    {"move", nullptr, SimEventKind::Move, "mm", "move X Y"},
    {"up", nullptr, SimEventKind::Up, "mm", "up X Y"},
    {"keydown", nullptr, SimEventKind::KeyDown, "k", "keydown VK"},
    {"keyup", nullptr, SimEventKind::KeyUp, "k", "keyup VK"},
    {"char", nullptr, SimEventKind::Char, "k", "char CODE"},
    {"syschar", nullptr, SimEventKind::SysChar, "k", "syschar CODE"},
    {"command", nullptr, SimEventKind::Command, "c", "command ID"},
    {"activate", nullptr, SimEventKind::Activate, "b", "activate 0|1"},
    {"spawn", "ship", SimEventKind::SpawnShip, "lff", "spawn ship LEVEL X Y"},
    {"spawn", "armored", SimEventKind::SpawnArmored, "aff", "spawn armored INDEX X Y"},
    {"spawn", "capsule", SimEventKind::SpawnCapsule, "tff", "spawn capsule TYPE X Y"},
    {"spawn", "tab", SimEventKind::SpawnTab, "psf", "spawn tab POWER SIDE Y"},
    {"special", nullptr, SimEventKind::Special, "tn", "special TYPE COUNT"},
};

// The integer arguments and their ranges.
struct IntArg {
  char letter;
  int min, max;
};

constexpr IntArg kIntArgs[] = {
    {'m', -32768, 65535},  // client coordinate, carried as 16 bits in the message
    {'k', 0, 255},         // key or character code
    {'c', 0, 65535},       // command id
    {'b', 0, 1},           // activate flag
    {'l', 0, 120},         // ship level
    {'a', 0, 9},           // armored hull index
    {'t', 0, 8},           // shot type
    {'p', 0, 8},           // power
    {'n', -1, 1000000},    // special shot count
};

// Reads one argument of the given letter into the event.
bool readArg(char letter, const std::string& word, int index, SimEvent& e) {
  int v = 0;
  if (letter == 'f') {
    float f = 0;
    if (!toPosition(word, f)) return false;
    // Floats fill x then y.
    if (index == 1)
      e.x = f;
    else
      e.y = f;
    return true;
  }
  if (letter == 's') {
    if (word != "-1" && word != "1" && word != "+1") return false;
    v = word == "-1" ? -1 : 1;
  } else {
    const IntArg* arg = std::find_if(std::begin(kIntArgs), std::end(kIntArgs),
                                     [letter](const IntArg& a) { return a.letter == letter; });
    if (arg == std::end(kIntArgs) || !toInt(word, arg->min, arg->max, v)) return false;
  }
  if (index == 0) {
    e.a = v;
  } else {
    e.b = v;
  }
  return true;
}

}  // namespace

bool parseInputScript(const std::string& text, std::vector<SimEvent>& events, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  std::vector<SimEvent> out;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty() || w[0][0] == '#') continue;

    auto fail = [&](const std::string& why) {
      error = std::to_string(lineNo) + ": " + why + ": '" + shownText(line) + "'";
      return false;
    };
    SimEvent e;
    if (!toInt(w[0], 1, 100000000, e.frame)) return fail("the frame must be a number from 1");
    if (w.size() < 2) return fail("an event is missing after the frame");

    const Shape* shape = nullptr;
    for (const Shape& s : kShapes) {
      if (w[1] == s.word && (!s.word2 || (w.size() > 2 && w[2] == s.word2))) {
        shape = &s;
        break;
      }
    }
    if (!shape) return fail("unknown event '" + w[1] + "'");
    const std::size_t first = shape->word2 ? 3 : 2;
    const std::string args = shape->args;
    if (w.size() != first + args.size()) return fail(std::string("expected ") + shape->usage);
    e.kind = shape->kind;
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (!readArg(args[i], w[first + i], static_cast<int>(i), e)) {
        return fail(std::string("bad value '") + w[first + i] + "', expected " + shape->usage +
                    (args[i] == 'f' ? kPositionRange : ""));
      }
    }
    out.push_back(e);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const SimEvent& l, const SimEvent& r) { return l.frame < r.frame; });
  events = std::move(out);
  return true;
}
