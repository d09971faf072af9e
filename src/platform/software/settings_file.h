// The settings store of the desktop and headless front ends: an ini-style
// text file of [section] headers and name=value lines, one section per
// registry sub-key. Every write rewrites the whole file through a temporary
// file and a rename, so a crash never leaves half a file behind. A file that
// cannot be read, or a line it cannot make sense of, reads as "no value".
#pragma once

#include <string>
#include <vector>

class SettingsFile {
 public:
  // An empty path keeps the values in memory only.
  explicit SettingsFile(std::string path);

  bool read(const char* subKey, const char* valueName, char* buffer) const;
  bool write(const char* subKey, const char* valueName, const char* text);

  // $XDG_CONFIG_HOME/kembrik/settings.ini, or ~/.config/kembrik/settings.ini.
  static std::string defaultPath();

 private:
  // What read and write both start from: the lines held now (none when the
  // file cannot be read, which loaded tells), the [subKey] header and the
  // "valueName=" prefix to look for.
  struct Lookup {
    bool loaded = true;
    std::vector<std::string> lines;
    std::string header;
    std::string prefix;
  };
  Lookup lookup(const char* subKey, const char* valueName) const;

  std::string path_;
  std::string memory_;  // file contents when path_ is empty
};
