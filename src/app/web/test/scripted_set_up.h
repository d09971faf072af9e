// The page's test hook sets a scenario up as the runner's input script does:
// the script's set-up lines (spawn, special) are kept and each is applied at
// the start of its frame, after the messages waiting for that frame. Its
// input lines are the test's to send as real page events.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/sim/input_script.h"

class ScriptedSetUp {
 public:
  // Keeps the set-up lines of script in place of any kept before; false, with
  // the runner's own message in error, when a line is bad.
  bool keep(const std::string& script, std::string& error);
  // Applies, in file order, every kept line due by frame.
  void apply(int frame);

 private:
  std::vector<SimEvent> events_;
  std::size_t next_ = 0;
};
