// Makes a recording no game of ours could leave, for the tests of what the
// players of recordings do with one: the recording IN (made by the runner)
// with its frames run on to FRAMES, 34 ms apart after its last one, and the
// messages given added (each FRAME MESSAGE WPARAM LPARAM, in order, at or
// after its own last message's frame). Its claim stays what IN claims.
//
//   kembrik_extend_recording IN OUT FRAMES [FRAME MESSAGE WPARAM LPARAM]...
#include <cstdio>
#include <cstdlib>
#include <string>

#include "replay/recording_files.h"
#include "shell/frame_loop.h"

namespace {

constexpr int kFixedArguments = 4;
constexpr int kMessageArguments = 4;

std::uint32_t number(const char* text) {
  return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < kFixedArguments || (argc - kFixedArguments) % kMessageArguments != 0) {
    std::fputs("usage: kembrik_extend_recording IN OUT FRAMES [FRAME MESSAGE WPARAM LPARAM]...\n",
               stderr);
    return 2;
  }
  Recording recording;
  std::string error;
  if (!readRecordingFile(argv[1], recording, error)) {
    std::fprintf(stderr, "kembrik_extend_recording: %s\n", error.c_str());
    return 2;
  }
  const std::uint32_t frames = number(argv[3]);
  while (recording.frameCount() < frames) {
    const std::uint32_t last =
        recording.frameClocks.empty() ? recording.startClock : recording.frameClocks.back();
    recording.frameClocks.push_back(last + FrameSchedule::kFrameMs);
  }
  for (int i = kFixedArguments; i < argc; i += kMessageArguments) {
    recording.messages.push_back(RecordedMessage{number(argv[i]), number(argv[i + 1]),
                                                 number(argv[i + 2]), number(argv[i + 3])});
  }
  if (!saveRecordingFile(argv[2], recording)) {
    std::fprintf(stderr, "kembrik_extend_recording: cannot write %s\n", argv[2]);
    return 2;
  }
  return 0;
}
