// libFuzzer entry for the verification the runner and the board share: one
// real recording of this build (made once, in the process: a game started,
// a shot, the ships left to come, initials typed) edited by the input the
// way a forger would edit it (clocks, seeds, start frame, messages, claim,
// ticket), then verified strictly and loosely within a small frame budget.
// Whatever comes of it is a verdict with one line of reason, never a crash;
// a verified recording ends as it claims. The input's bytes are also tried
// as a recording of their own.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/sim/headless_game.h"
#include "app/sim/recording_verdict.h"
#include "platform/game_folders.h"
#include "play/primary_mode.h"
#include "replay/game_recorder.h"
#include "replay/recording_files.h"
#include "shell/shell.h"

namespace {

constexpr std::uint32_t kBudget = 3000;

// The messages an edit may add: the ones the game acts on.
constexpr std::uint32_t kMessages[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_KEYDOWN,
                                       WM_KEYUP,       WM_CHAR,      WM_ACTIVATE,  WM_COMMAND,
                                       WM_PAINT,       WM_SYSCHAR,   WM_CLOSE};

Recording recordedGame() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("kembrik-verify-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  Recording r;
  {
    HeadlessGame game(4242, "", HeadlessServices::unpainted());
    PrimaryMode* mode = playMode();
    for (HighScoreRow& row : mode->highScores) row = HighScoreRow{"T", -5, 1};
    mode->highScoreFile = (folder / "hiscores.dat").string();
    GameRecorder recorder;
    recorder.startUp(4242);
    int frame = 0;
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        game.beginFrame(++frame);
        recorder.runFrame(game.services().timeGetTime());
      }
    };
    auto send = [&](std::uint32_t m, WParam w, LParam l) {
      game.beginFrame(frame + 1);
      recorder.dispatch(Message{m, w, l});
    };
    send(WM_LBUTTONDOWN, 1, makeLParam(144, 300));
    send(WM_LBUTTONUP, 0, makeLParam(144, 300));
    frames(10);
    send(WM_LBUTTONDOWN, 1, makeLParam(144, 400));
    frames(1);
    send(WM_MOUSEMOVE, 1, makeLParam(150, 480));
    frames(1);
    send(WM_LBUTTONUP, 0, makeLParam(150, 480));
    for (int n = 0; n < 6000 && mode->state != PrimaryMode::ENTER_INITIALS; ++n) frames(1);
    for (int key : {int('A'), VK_RETURN}) send(WM_KEYUP, static_cast<WParam>(key), 0xC0000001);
    recorder.shutDown();
  }
  std::string error;
  if (!readRecordingFile((folder / "last-game.kbr").string(), r, error)) std::abort();
  std::filesystem::remove_all(folder);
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
