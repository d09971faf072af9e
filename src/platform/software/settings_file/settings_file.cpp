#include "platform/software/settings_file/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/file_system.h"
#include "platform/software/settings_file/ini_text.h"

namespace {

constexpr std::size_t kValueCapacity = 1024;  // what a read hands back, terminator included
// A few lines are all the game keeps; a larger file is someone else's, or a
// mistake, and is neither read (which would cost its size in memory at every
// look) nor written over.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// The XDG base-directory rules: a variable that is unset, empty or not an
// absolute path is ignored.
const char* absoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : nullptr;
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

std::string SettingsFile::defaultPath() {
  std::string base;
  if (const char* xdg = absoluteFromEnvironment("XDG_CONFIG_HOME")) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.config";
  }
  return base + "/kembrik/settings.ini";
}

SettingsFile::Contents SettingsFile::load(std::string& text) const {
  text.clear();
  if (path_.empty()) {
    text = memory_;
    return Contents::Read;
  }
  OpenFailure failure;
  if (readWholeFile(path_.c_str(), text, &failure, kMaxSettingsBytes)) return Contents::Read;
  if (failure.missing) return Contents::Missing;
  if (!toldUnreadable_) {
    toldUnreadable_ = true;
    std::fprintf(stderr,
                 "kembrik: %s: %s; the settings are not read from it and it is left as it is\n",
                 path_.c_str(), failure.reason.c_str());
  }
  return Contents::Unreadable;
}

bool SettingsFile::read(const char* subKey, const char* valueName, char* buffer) const {
  std::string text;
  if (load(text) != Contents::Read) return false;
  std::string value;
  if (!ini::findValue(text, subKey, valueName, value)) return false;
  if (value.size() > kValueCapacity - 1) value.resize(kValueCapacity - 1);
  std::memcpy(buffer, value.c_str(), value.size() + 1);
  return true;
}

bool SettingsFile::write(const char* subKey, const char* valueName, const char* text) {
  if (std::strchr(text, '\n') || std::strchr(text, '\r')) return false;  // one line per value
  // A missing file starts afresh; one that is there but cannot be read is
  // never written over, so nothing the player keeps in it is lost.
  std::string old;
  if (load(old) == Contents::Unreadable) return false;
  std::string joined = ini::withValue(old, subKey, valueName, text);
  if (path_.empty()) {
    memory_ = std::move(joined);
    return true;
  }
  // The game writes its settings back as it starts and as it closes: a file
  // that already says so is not touched.
  if (joined == old) return true;
  makeParentFolders(path_);
  return saveWholeFile(path_.c_str(), joined);
}
