// Records the run as a front end plays it: the front end hands every window
// message and every frame through the recorder instead of straight to the
// shell, and nothing about the game changes. Each game, from the click that
// starts it to its return to the title, is kept as the whole run up to that
// point (so whatever the game carries over from earlier play comes with it):
// beside the high-score table as last-game.kbr, and as the file of its row
// when it went into the table (the recorder saves such a row itself, with the
// recording, once the game is back on its title: HighScoreFolder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"
#include "play/high_score_folder.h"
#include "replay/game_boundaries.h"
#include "replay/recording_shelf.h"
#include "replay/replay_file.h"

class GameRecorder {
 public:
  GameRecorder() = default;

  // Right after startShell(), with the clock the game started up at and the
  // board's start ticket the session started up with ("" for none), which
  // every recording of the session carries.
  void startUp(std::uint32_t clock, const std::string& ticket = "");
  // In place of dispatchMessage and runFrame (the frame loop calls them).
  LResult dispatch(const Message& msg);
  void runFrame(std::uint32_t clock);
  // Before stopShell(): a game still going is kept as the last game, as it
  // stood after the last frame.
  void shutDown();

  // The run outgrew what a recording may hold; nothing more is recorded.
  bool full() const { return full_; }
  // Games kept so far.
  int gamesKept() const { return gamesKept_; }
  // The .kbr bytes of the game kept last (empty before the first).
  const std::vector<std::uint8_t>& lastGameBytes() const { return lastGame_; }

 private:
  // Whether a game has started or ended since the last look.
  void observe();
  void keep(const Recording& game);
  // The row the game took, saved with the recording's bytes (or without,
  // empty, when the run outgrew what a recording may hold).
  void saveNewHighScore(std::string_view recording);
  void count(std::uint32_t value);

  Recording run_;
  std::unique_ptr<RecordingShelf> shelf_;
  bool inDataFolder_ = false;  // the shelf is the player's data folder
  std::string tablePath_;
  std::uint32_t framesRun_ = 0;
  GameBoundaries games_;
  // The row a game just took, waiting for the end of its recording.
  bool newHighScore_ = false;
  NewHighScore pending_{};
  // As the game stood after the last frame, and the messages up to it.
  RecordedResult afterLastFrame_;
  std::size_t messagesBeforeLastFrame_ = 0;
  std::size_t encodedBytes_ = 0;
  bool full_ = false;
  int gamesKept_ = 0;
  std::vector<std::uint8_t> lastGame_;
};
