/*
 * Turns the text of an input script into a list of events ordered by frame. Each line is split
 * into words and matched against a table of event shapes, whose letters say how to check and store
 * each argument. Events gather in a local list that reaches the caller only when the whole text
 * has parsed, so a bad line leaves the caller's list alone and sets only the error.
 */
#include "sim/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// The whole word must be a number within min and max: "12x" stops at the x and fails. The empty
// word is refused first because strtol would read it as 0, and errno is cleared because overflow
// shows up there. out changes only on success.
bool toInt(const std::string& s, long min, long max, int& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = static_cast<int>(v);
  return true;
}

// Needs no errno: strtof returns infinity on overflow, so isfinite refuses that along with the
// words "inf" and "nan".
bool toFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v)) return false;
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

// One letter in args stands for one argument, so its length is also the argument count. A new
// letter needs its own case in readArg.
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

// Reads one argument of the given letter into the event.
bool readArg(char letter, const std::string& word, int index, SimEvent& e) {
  int v = 0;
  switch (letter) {
    case 'm':  // client coordinate, carried as 16 bits in the message
      // The range admits both spellings of a 16-bit value: -1 and 65535 have the same low 16 bits.
      if (!toInt(word, -32768, 65535, v)) return false;
      break;
    case 'k':
      if (!toInt(word, 0, 255, v)) return false;
      break;
    case 'c':
      if (!toInt(word, 0, 65535, v)) return false;
      break;
    case 'b':
      if (!toInt(word, 0, 1, v)) return false;
      break;
    case 'l':
      if (!toInt(word, 0, 120, v)) return false;
      break;
    case 'a':
      if (!toInt(word, 0, 9, v)) return false;
      break;
    case 't':
      if (!toInt(word, 0, 8, v)) return false;
      break;
    case 'p':
      if (!toInt(word, 0, 8, v)) return false;
      break;
    case 's':
      // Compared as text, since a number range from -1 to 1 would let 0 through.
      if (word != "-1" && word != "1" && word != "+1") return false;
      v = word == "-1" ? -1 : 1;
      break;
    case 'n':
      if (!toInt(word, -1, 1000000, v)) return false;
      break;
    case 'f': {
      float f = 0;
      if (!toFloat(word, f)) return false;
      // Floats fill x then y.
      if (index == 1)
        e.x = f;
      else
        e.y = f;
      return true;
    }
    default:
      return false;
  }
  // Integers fill a, then b. "spawn tab 3 -1 200" gives a = 3, b = -1 and, the float being at
  // index 2, y = 200; x keeps its default.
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
    // getline leaves the carriage return of a CRLF ending; splitting into words would skip it, but
    // error messages quote the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    // Blank lines and comments still count in lineNo, so errors name the line as an editor shows
    // it.
    if (w.empty() || w[0][0] == '#') continue;

    auto fail = [&](const std::string& why) {
      error = std::to_string(lineNo) + ": " + why + ": '" + line + "'";
      return false;
    };
    SimEvent e;
    e.line = lineNo;
    if (!toInt(w[0], 1, 100000000, e.frame)) return fail("the frame must be a number from 1");
    if (w.size() < 2) return fail("an event is missing after the frame");

    const Shape* shape = nullptr;
    for (const Shape& s : kShapes) {
      // "spawn" with a missing or unknown second word matches no row and is reported as an unknown
      // event.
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
        return fail(std::string("bad value '") + w[first + i] + "', expected " + shape->usage);
      }
    }
    out.push_back(e);
  }
  // A stable sort keeps events of the same frame in script order, so a down written before an up
  // stays before it.
  std::stable_sort(out.begin(), out.end(),
                   [](const SimEvent& l, const SimEvent& r) { return l.frame < r.frame; });
  events = std::move(out);
  return true;
}
