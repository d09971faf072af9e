// The input script of kembrik-sim: one event per line, "FRAME EVENT ARGS",
// delivered in file order just before that frame. '#' starts a comment line.
#pragma once

#include <string>
#include <vector>

enum class SimEventKind {
  Down,
  Move,
  Up,
  KeyDown,
  KeyUp,
  Char,
  SysChar,
  Command,
  Activate,
  // Scenario set-up: objects made as the game itself would make them.
  SpawnShip,     // LEVEL X Y
  SpawnArmored,  // INDEX X Y
  SpawnCapsule,  // TYPE X Y
  SpawnTab,      // POWER SIDE Y
  Special,       // TYPE COUNT
};

struct SimEvent {
  int frame = 0;
  SimEventKind kind = SimEventKind::Down;
  int a = 0;  // first integer argument
  int b = 0;  // second integer argument (mouse y, tab side, special count)
  float x = 0;
  float y = 0;
};

// Parses the whole text; on the first bad line returns false with
// "LINE: what is wrong" in error. Events come back sorted by frame, file order
// kept within a frame.
bool parseInputScript(const std::string& text, std::vector<SimEvent>& events, std::string& error);
