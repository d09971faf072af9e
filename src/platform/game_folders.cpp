#include "platform/game_folders.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

GameFolders& folders() {
  static GameFolders chosen;
  return chosen;
}

std::string inFolder(const std::string& folder, const char* name) {
  if (folder.empty()) return name;
  return (fs::path(folder) / name).string();
}

std::string folderText(const std::string& folder) {
  return folder.empty() ? "the current folder" : folder;
}

}  // namespace

void setGameFolders(GameFolders chosen) {
  if (chosen.art.empty()) chosen.art.push_back("");
  folders() = std::move(chosen);
}

const GameFolders& gameFolders() {
  return folders();
}

ArtFile findArt(const char* name) {
  for (const std::string& folder : folders().art) {
    std::string path = inFolder(folder, name);
    std::error_code error;
    // Anything by that name counts, so that a folder or a FIFO in its place
    // is reported as what it is rather than passed over.
    if (fs::exists(path, error)) return {std::move(path), true};
  }
  return {inFolder(folders().art.front(), name), false};
}

std::string missingArtMessage(const char* name) {
  std::string text = std::string("no picture ") + name + " in ";
  const std::vector<std::string>& searched = folders().art;
  for (std::size_t i = 0; i < searched.size(); ++i) {
    if (i > 0) text += i + 1 == searched.size() ? " or " : ", ";
    text += folderText(searched[i]);
  }
  return text + "; the game goes on without it";
}

std::string dataPath(const char* name) {
  return inFolder(folders().data, name);
}

bool makeDataFolder() {
  const std::string& data = folders().data;
  if (data.empty()) return true;
  std::error_code error;
  // Made one level at a time, so that exactly the folders made here get the
  // owner-only permissions.
  fs::path made;
  for (const fs::path& part : fs::path(data)) {
    made /= part;
    if (fs::create_directory(made, error)) {
      std::error_code ignored;  // a folder whose permissions stay wider still serves
      fs::permissions(made, fs::perms::owner_all, fs::perm_options::replace, ignored);
    }
    if (error) break;
  }
  if (!error && fs::is_directory(made, error)) return true;
  std::fprintf(stderr, "kembrik: cannot make the folder %s for the high scores (%s)\n",
               data.c_str(), error ? error.message().c_str() : "not a folder");
  return false;
}
