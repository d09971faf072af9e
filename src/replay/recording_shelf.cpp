#include "replay/recording_shelf.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "replay/recording_files.h"

std::string RecordingShelf::rowFileName(int row) {
  char name[32];
  std::snprintf(name, sizeof name, "hiscore-%02d.kbr", row + 1);
  return name;
}

std::string RecordingShelf::rowPath(int row) const {
  return (std::filesystem::path(folder_) / rowFileName(row)).string();
}

std::string RecordingShelf::lastGamePath() const {
  return (std::filesystem::path(folder_) / kLastGameFile).string();
}

bool RecordingShelf::keepLastGame(const Recording& game) const {
  return saveRecordingFile(lastGamePath(), game);
}

bool RecordingShelf::enterTable(int row, const Recording& game) const {
  if (row < 0 || row >= kRows) return false;
  std::error_code ignored;
  // From the bottom up, so that no file is overwritten before it has moved.
  // A row without a file leaves the row under it without one too.
  for (int r = kRows - 1; r > row; --r) {
    const std::string from = rowPath(r - 1), to = rowPath(r);
    if (std::filesystem::exists(from, ignored)) {
      std::filesystem::rename(from, to, ignored);
    } else {
      std::filesystem::remove(to, ignored);
    }
  }
  return saveRecordingFile(rowPath(row), game);
}
