/*
 * Joins the shelf's folder with its file names; an empty folder gives a bare name, which resolves
 * against the current folder.
 */
#include "replay/recording_shelf.h"

#include <filesystem>

#include "platform/file_system.h"

std::string RecordingShelf::rowPath(int row) const {
  return (std::filesystem::path(folder_) / rowFileName(row)).string();
}

std::string RecordingShelf::lastGamePath() const {
  return (std::filesystem::path(folder_) / kLastGameFile).string();
}

bool RecordingShelf::keepLastGame(std::string_view recording) const {
  return saveWholeFile(lastGamePath().c_str(), recording);
}
