/*
 * Finds and replaces single name=value lines under bracketed headers, in a file or, with an empty
 * path, in a string held by the object. Both read and write go through lookup, which loads and
 * splits the whole text afresh, so no copy of a file is kept between calls. write then builds a
 * new list of lines and stores it whole.
 */
#include "platform/software/settings_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kValueCapacity = 1024;  // what a read hands back, terminator included

bool loadText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    // getline removes only the line feed; a carriage return left behind would make a header differ
    // from the one looked for.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string sectionHeader(const char* subKey) {
  return std::string("[") + subKey + "]";
}

// Creates every missing folder on the way to path's folder.
void makeParents(const std::string& path) {
  // Starting at 1 skips the leading slash of an absolute path: "/a/b/s.ini" makes "/a", then
  // "/a/b". mkdir simply fails on folders that exist, so its result is ignored; a folder still
  // missing shows when write opens its temporary file.
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0700);
  }
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

std::string SettingsFile::defaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.config";
  }
  return base + "/kembrik/settings.ini";
}

SettingsFile::Lookup SettingsFile::lookup(const char* subKey, const char* valueName) const {
  Lookup found;
  std::string text;
  if (path_.empty()) {
    text = memory_;
  } else {
    found.loaded = loadText(path_, text);
  }
  found.lines = splitLines(text);
  found.header = sectionHeader(subKey);
  found.prefix = std::string(valueName) + "=";
  return found;
}

bool SettingsFile::read(const char* subKey, const char* valueName, char* buffer) const {
  const Lookup found = lookup(subKey, valueName);
  if (!found.loaded) return false;
  const std::string& header = found.header;
  const std::string& prefix = found.prefix;
  bool inSection = false;
  for (const std::string& line : found.lines) {
    if (!line.empty() && line[0] == '[') {
      inSection = line == header;
    } else if (inSection && line.compare(0, prefix.size(), prefix) == 0) {
      std::string value = line.substr(prefix.size());
      // The caller's buffer must have room for 1024 bytes: a longer value is cut to 1023 and the
      // terminator follows.
      if (value.size() > kValueCapacity - 1) value.resize(kValueCapacity - 1);
      std::memcpy(buffer, value.c_str(), value.size() + 1);
      return true;
    }
  }
  return false;
}

bool SettingsFile::write(const char* subKey, const char* valueName, const char* text) {
  if (std::strchr(text, '\n') || std::strchr(text, '\r')) return false;  // one line per value
  // A missing or unreadable file starts afresh.
  const Lookup found = lookup(subKey, valueName);
  const std::string& header = found.header;
  const std::string& prefix = found.prefix;
  std::vector<std::string> out;
  bool inSection = false, seenSection = false, written = false;
  for (const std::string& line : found.lines) {
    if (!line.empty() && line[0] == '[') {
      // The section ends here without the name, so the new line goes in before the next header.
      if (inSection && !written) {
        out.push_back(prefix + text);
        written = true;
      }
      inSection = line == header;
      seenSection = seenSection || inSection;
    } else if (inSection && line.compare(0, prefix.size(), prefix) == 0) {
      // The first match is replaced where it stands; later duplicates in the section are dropped.
      if (!written) out.push_back(prefix + text);
      written = true;
      continue;
    }
    out.push_back(line);
  }
  if (!written) {
    // If the section was seen but nothing written, it is the last one in the text, so appending
    // the line alone still lands inside it.
    if (!seenSection) out.push_back(header);
    out.push_back(prefix + text);
  }
  std::string joined;
  for (const std::string& line : out) joined += line + "\n";

  if (path_.empty()) {
    memory_ = joined;
    return true;
  }
  makeParents(path_);
  const std::string temp = path_ + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(joined.data(), 1, joined.size(), f) == joined.size();
  // fclose stands first so that it runs even after a short write; it also flushes, so a full disk
  // may show only here. The old file is still untouched at this point.
  if (std::fclose(f) != 0 || !ok) {
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path_.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}
