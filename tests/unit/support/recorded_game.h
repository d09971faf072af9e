// A real recording of this build, made by a script that plays the headless
// game through the recorder as the desktop records one: the verification's
// tests and its fuzzer edit such a recording. The table and the recording
// go to a folder of the game's own, removed with it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/sim/headless_game.h"
#include "play/primary_mode.h"
#include "replay/game_recorder.h"
#include "replay/replay_file.h"
#include "shell/shell.h"
#include "unit/support/temp_folder.h"

namespace test_support {

class RecordedGame {
 public:
  explicit RecordedGame(std::uint32_t startClock, HeadlessServices::Surfaces surfaces = {})
      : folder_("kembrik-recorded-game-"),
        game_(startClock, "", std::move(surfaces)),
        mode_(playMode()) {
    // Rows that any game beats, so that every game ends asking for initials.
    for (HighScoreRow& row : mode_->highScores) row = HighScoreRow{"T", -5, 1};
    mode_->highScoreFile = folder_.file("hiscores.dat");
    recorder_.startUp(startClock);
  }
  RecordedGame(const RecordedGame&) = delete;
  RecordedGame& operator=(const RecordedGame&) = delete;

  PrimaryMode* mode() const { return mode_; }

  // The next n frames, each at its clock.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      game_.beginFrame(++frame_);
      recorder_.runFrame(game_.services().timeGetTime());
    }
  }
  // A message for the game, delivered before the next frame.
  void send(std::uint32_t message, WParam w, LParam l) {
    game_.beginFrame(frame_ + 1);
    recorder_.dispatch(Message{message, w, l});
  }
  // A left click at (x, y), as the one on the title that starts a game.
  void click(int x, int y) {
    send(WM_LBUTTONDOWN, 1, makeLParam(x, y));
    send(WM_LBUTTONUP, 0, makeLParam(x, y));
  }
  // The ball taken at (x, y), pulled to (toX, toY) a frame later and let go
  // a frame after that.
  void shoot(int x, int y, int toX, int toY) {
    send(WM_LBUTTONDOWN, 1, makeLParam(x, y));
    frames(1);
    send(WM_MOUSEMOVE, 1, makeLParam(toX, toY));
    frames(1);
    send(WM_LBUTTONUP, 0, makeLParam(toX, toY));
  }
  // Frames until the game asks for initials, at most `most` of them.
  void playUntilInitials(int most) {
    for (int n = 0; n < most && mode_->state != PrimaryMode::ENTER_INITIALS; ++n) frames(1);
  }
  // Each key's release, which is what the initials are typed by.
  void typeKeys(std::initializer_list<int> keys) {
    for (int key : keys) send(WM_KEYUP, static_cast<WParam>(key), 0xC0000001);
  }
  // A whole game from the title: the click that starts it, a missed shot,
  // the ships left to reach the sling (in `most` frames at the most), and
  // initials "AB" typed.
  void playAGame(int most) {
    click(144, 300);
    frames(20);
    shoot(144, 400, 150, 480);
    playUntilInitials(most);
    frames(2);
    typeKeys({'A', 'B', VK_RETURN});
  }
  // Ends the recording (the recorder keeps it as the game played last) and
  // decodes it into r; false, with error, where it cannot be decoded.
  bool finish(Recording& r, std::string& error) {
    recorder_.shutDown();
    const std::vector<std::uint8_t>& bytes = recorder_.lastGameBytes();
    return decodeRecording(bytes.data(), bytes.size(), r, error);
  }

 private:
  TempFolder folder_;
  HeadlessGame game_;
  PrimaryMode* mode_;
  GameRecorder recorder_;
  int frame_ = 0;
};

}  // namespace test_support
