// Writes the board request fuzzer's starting corpus into the folder given:
// one request for each call the board answers, laid out as the fuzzer reads
// its input (target, then If-None-Match, each ended by a backslash and a
// letter; then the body; the method's number in the last byte).
#include <cstdio>
#include <string>
#include <vector>

#include "replay/build_name.h"
#include "replay/replay_file.h"
#include "replay/rules_checksum.h"

namespace {

enum Method : unsigned char { kGet = 0, kPost = 2 };

// A recording this build would play, so that the upload gets past the build
// check to the clock schedule, the ticket and the queue.
std::string recordingBody() {
  Recording r;
  r.buildName = buildName();
  r.rulesChecksum = rulesChecksum();
  r.startClock = 1000;
  for (std::uint32_t f = 1; f <= 30; ++f) r.frameClocks.push_back(1000 + 34 * f);
  r.messages = {{1, 0x0201, 1, 0x012C0090}, {2, 0x0202, 0, 0x012C0090}};
  const auto bytes = encodeRecording(r);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kembrik_board_seeds FOLDER\n");
    return 2;
  }
  const std::string id(32, 'a');
  const struct {
    const char* name;
    std::string target;
    std::string body;
    Method method;
  } seeds[] = {
      {"board", "/api/board?limit=5&offset=1", "", kGet},
      {"game", "/api/games/" + id, "", kGet},
      {"recording", "/api/games/" + id + "/recording", "", kGet},
      {"upload", "/api/games", recordingBody(), kPost},
      {"ticket", "/api/tickets", "", kPost},
      {"health", "/healthz", "", kGet},
      {"page", "/index.html", "", kGet},
  };
  for (const auto& s : seeds) {
    const std::string input = s.target + "\\x\"etag\"\\x" + s.body + static_cast<char>(s.method);
    const std::string path = std::string(argv[1]) + "/" + s.name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(input.data(), 1, input.size(), f) != input.size() ||
        std::fclose(f) != 0) {
      std::fprintf(stderr, "kembrik_board_seeds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
