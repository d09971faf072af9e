#include "replay/recording_shelf.h"

#include <filesystem>

#include "replay/recording_files.h"

std::string RecordingShelf::rowPath(int row) const {
  return (std::filesystem::path(folder_) / rowFileName(row)).string();
}

std::string RecordingShelf::lastGamePath() const {
  return (std::filesystem::path(folder_) / kLastGameFile).string();
}

bool RecordingShelf::keepLastGame(const Recording& game) const {
  return saveRecordingFile(lastGamePath(), game);
}
