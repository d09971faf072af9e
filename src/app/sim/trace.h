// One JSON object per frame for kembrik-sim's --trace, and the summary line.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class PrimaryMode;
struct RecordedResult;

struct FrameFacts {
  int frame = 0;
  unsigned clock = 0;
  std::vector<int> sounds;
};

// Appends the frame's object (no newline) to out.
void appendTraceLine(std::string& out, const FrameFacts& facts, const PrimaryMode* mode);
// With recorded (a replay), the score the recording claims as "recordedScore".
std::string summaryLine(int frames, const PrimaryMode* mode,
                        const RecordedResult* recorded = nullptr);

// Where --trace goes: a file, or stdout for "-"; nowhere until opened.
class TraceWriter {
 public:
  TraceWriter() = default;
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;
  ~TraceWriter() { close(); }

  // False, with a message in error, when the file cannot be made.
  bool open(const std::string& path, std::string& error);
  bool enabled() const { return file_ != nullptr; }
  void write(const FrameFacts& facts, const PrimaryMode* mode);
  // False when a line could not be written (a full disk, say).
  bool close();

 private:
  std::FILE* file_ = nullptr;
  std::string line_;  // reused from frame to frame
};
