#include "app/sdl/data_folders.h"
#include "resources/art_names.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The picture every screen shows: a folder holding it is a game folder.
constexpr const char* kProbePicture = art::kBackground;

fs::path binaryFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : self.parent_path();
}

// bin/kembrik -> share/kembrik; empty when the binary cannot be found or
// has no such folder beside it (it runs from a build folder).
fs::path installedArtFolder(const fs::path& binary) {
  if (binary.empty()) return {};
  std::error_code error;
  fs::path folder = binary.parent_path() / "share" / "kembrik";
  return fs::is_directory(folder, error) ? folder : fs::path();
}

// An absolute folder from the environment; a relative one means nothing
// reliable (the per-user folder rules say to ignore it).
fs::path absoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  fs::path path(value);
  return path.is_absolute() ? path : fs::path();
}

fs::path homeFolder() {
  fs::path home = absoluteFromEnv("HOME");
  if (!home.empty()) return home;
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir) {
    fs::path fromUser(user->pw_dir);
    if (fromUser.is_absolute()) return fromUser;
  }
  return {};
}

// $XDG_DATA_HOME/kembrik, by default ~/.local/share/kembrik; empty without a home.
fs::path userDataFolder() {
  fs::path base = absoluteFromEnv("XDG_DATA_HOME");
  if (base.empty()) {
    const fs::path home = homeFolder();
    if (home.empty()) return {};
    base = home / ".local" / "share";
  }
  return base / "kembrik";
}

bool holdsPictures(const fs::path& folder) {
  std::error_code error;
  return fs::is_regular_file(folder / kProbePicture, error);
}

bool sameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

// build/kembrik -> build/run, where the build makes the pictures; empty when
// the binary has no run folder of pictures beside it.
fs::path buildRunFolder(const fs::path& binary) {
  if (binary.empty()) return {};
  fs::path folder = binary / "run";
  return holdsPictures(folder) ? folder : fs::path();
}

}  // namespace

GameFolders desktopGameFolders() {
  GameFolders folders;  // the current folder for both
  const fs::path binary = binaryFolder();
  const fs::path installed = installedArtFolder(binary);
  // A binary in its build tree, started elsewhere, plays as if started in the
  // build's run folder (as scripts/play.sh starts it): the pictures there,
  // after any in the current folder, and the high scores there too.
  if (const fs::path run = buildRunFolder(binary);
      installed.empty() && !run.empty() && !holdsPictures(".")) {
    folders.art.push_back(run.string());
    folders.data = run.string();
    return folders;
  }
  const bool installedHere = !installed.empty() && sameFolder(".", installed);
  if (!installed.empty() && !installedHere) folders.art.push_back(installed.string());
  // The installed pictures' own folder is no place for a player's scores.
  const bool gameFolder = holdsPictures(".") && !installedHere;
  if (!gameFolder && !installed.empty() && holdsPictures(installed)) {
    const fs::path data = userDataFolder();
    if (!data.empty()) folders.data = data.string();
  }
  return folders;
}
