// One JSON object per frame for kembrik-sim's --trace, and the summary line.
#pragma once

#include <string>
#include <vector>

class PrimaryMode;

struct FrameFacts {
  int frame = 0;
  unsigned clock = 0;
  std::vector<int> sounds;
};

std::string traceLine(const FrameFacts& facts, const PrimaryMode* mode);
std::string summaryLine(int frames, const PrimaryMode* mode);
