// The settings store of the desktop and headless front ends: an ini-style
// text file of [section] headers and name=value lines, one section per
// registry sub-key. Every write that changes a value saves the whole file with
// saveWholeFile, so a crash never leaves half a file behind, and changes only
// the one line it sets; a write of the value already there writes nothing. A
// file that cannot be read, or a line it cannot make sense of, reads as "no
// value"; a file that is there but cannot be read (a folder, a FIFO, no read
// permission, more than 64 KiB) is never written, and one line on stderr says
// why the first time.
#pragma once

#include <string>

class SettingsFile {
 public:
  // An empty path keeps the values in memory only.
  explicit SettingsFile(std::string path);

  bool read(const char* subKey, const char* valueName, char* buffer) const;
  bool write(const char* subKey, const char* valueName, const char* text);

  // $XDG_CONFIG_HOME/kembrik/settings.ini, or ~/.config/kembrik/settings.ini
  // when that variable is unset or not an absolute path.
  static std::string defaultPath();

 private:
  enum class Contents { Read, Missing, Unreadable };
  // The whole file (or the values in memory) into text.
  Contents load(std::string& text) const;

  std::string path_;
  std::string memory_;  // file contents when path_ is empty
  mutable bool toldUnreadable_ = false;
};
