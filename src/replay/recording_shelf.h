// The recordings kept beside the high-score table: hiscore-01.kbr for the
// best row down to hiscore-10.kbr, each the game that made that row (saved
// and moved with their rows by HighScoreFolder), and last-game.kbr, the game
// played last. A row whose game was not recorded (the default table, an
// edited file) has no file.
#pragma once

#include <string>
#include <string_view>

#include "play/high_score_folder.h"
#include "replay/replay_file.h"

class RecordingShelf {
 public:
  // folder: where the table's file is; empty for the current folder.
  explicit RecordingShelf(std::string folder) : folder_(std::move(folder)) {}

  static constexpr int kRows = kRecordedHighScoreRows;
  static std::string rowFileName(int row) { return HighScoreFolder::rowFileName(row); }
  static constexpr const char* kLastGameFile = HighScoreFolder::kLastGameFile;

  std::string rowPath(int row) const;
  std::string lastGamePath() const;

  // The game's encoded bytes.
  bool keepLastGame(std::string_view recording) const;

 private:
  std::string folder_;
};
