// libFuzzer entry for the verification the runner and the board share: one
// real recording of this build (made once, in the process: a game started,
// a shot, the ships left to come, initials typed) edited by the input the
// way a forger would edit it (clocks, seeds, start frame, messages, claim,
// ticket), then verified strictly and loosely within a small frame budget.
// Whatever comes of it is a verdict with one line of reason, never a crash;
// a verified recording ends as it claims. The input's bytes are also tried
// as a recording of their own.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/sim/recording_verdict.h"
#include "platform/game_folders.h"
#include "replay/recording_files.h"
#include "shell/shell.h"
#include "unit/support/recorded_game.h"

namespace {

constexpr std::uint32_t kBudget = 3000;

// The messages an edit may add: the ones the game acts on.
constexpr std::uint32_t kMessages[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_KEYDOWN,
                                       WM_KEYUP,       WM_CHAR,      WM_ACTIVATE,  WM_COMMAND,
                                       WM_PAINT,       WM_SYSCHAR,   WM_CLOSE};

Recording recordedGame() {
  test_support::RecordedGame game(4242, HeadlessServices::unpainted());
  game.click(144, 300);
  game.frames(10);
  game.shoot(144, 400, 150, 480);
  game.playUntilInitials(6000);
  game.typeKeys({'A', VK_RETURN});
  Recording r;
  std::string error;
  if (!game.finish(r, error)) std::abort();
  return r;
}

const Recording& baseGame() {
  static const Recording r = [] {
    GameFolders quiet;
    quiet.reportArt = false;
    setGameFolders(quiet);
    return recordedGame();
  }();
  return r;
}

void edit(Recording& r, FuzzedDataProvider& in) {
  const int edits = in.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < edits && in.remaining_bytes() > 0; ++i) {
    switch (in.ConsumeIntegralInRange(0, 9)) {
      case 0:
        if (!r.frameClocks.empty())
          r.frameClocks[in.ConsumeIntegralInRange<std::size_t>(0, r.frameClocks.size() - 1)] =
              in.ConsumeIntegral<std::uint32_t>();
        break;
      case 1:
        r.startClock = in.ConsumeIntegral<std::uint32_t>();
        break;
      case 2:
        r.randomState = in.ConsumeIntegral<std::uint32_t>();
        break;
      case 3:
        r.hullSeed = in.ConsumeIntegral<std::int32_t>();
        break;
      case 4:
        r.gameStartFrame = in.ConsumeIntegralInRange<std::uint32_t>(1, r.frameCount() + 1);
        break;
      case 5: {  // a message added, in frame order
        RecordedMessage m{in.ConsumeIntegralInRange<std::uint32_t>(1, r.frameCount() + 1),
                          in.PickValueInArray(kMessages), in.ConsumeIntegral<std::uint32_t>(),
                          in.ConsumeIntegral<std::uint32_t>()};
        auto at = r.messages.begin();
        while (at != r.messages.end() && at->frame <= m.frame) ++at;
        r.messages.insert(at, m);
        break;
      }
      case 6:
        if (!r.messages.empty())
          r.messages.erase(r.messages.begin() +
                           in.ConsumeIntegralInRange<std::ptrdiff_t>(
                               0, static_cast<std::ptrdiff_t>(r.messages.size()) - 1));
        break;
      case 7:
        if (!r.messages.empty())
          r.messages[in.ConsumeIntegralInRange<std::size_t>(0, r.messages.size() - 1)].wParam =
              in.ConsumeIntegral<std::uint32_t>();
        break;
      case 8:
        r.claimed.score = in.ConsumeIntegral<std::int32_t>();
        break;
      default:
        r.ticket = in.ConsumeRandomLengthString(kMaxTicketLength);
        for (char& c : r.ticket) c = static_cast<char>(0x20 + static_cast<unsigned char>(c) % 0x5F);
        break;
    }
  }
}

// The verdict on bytes; aborts when it breaks what every verdict keeps.
RecordingVerdict check(const std::vector<std::uint8_t>& bytes, bool strict) {
  VerifyRules rules;
  rules.strict = strict;
  rules.frameBudget = kBudget;
  const RecordingVerdict v = verifyRecording(bytes, rules);
  if (v.ok() != v.reason.empty() || v.reason.find('\n') != std::string::npos) std::abort();
  if (v.ok()) {
    Recording r;
    std::string error;
    if (!decodeRecording(bytes.data(), bytes.size(), r, error)) std::abort();
    if (r.frameCount() > kBudget || !(v.replayed == r.claimed) || v.ticket != r.ticket)
      std::abort();
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  Recording r = baseGame();
  edit(r, in);
  const std::vector<std::uint8_t> bytes = encodeRecording(r);
  const bool strict = in.ConsumeBool();
  // What the strict check takes, the loose one takes too.
  if (check(bytes, strict).ok() && strict && !check(bytes, false).ok()) std::abort();
  check(std::vector<std::uint8_t>(data, data + size), strict);
  return 0;
}
