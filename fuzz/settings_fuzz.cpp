// libFuzzer entry for the settings text: after setting a value in any text,
// the value reads back, setting it again changes nothing, and every other
// value of every section reads as it did before.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "platform/software/settings_file/ini_text.h"

namespace {

bool breaksLine(const std::string& s) {
  return s.find('\n') != std::string::npos || s.find('\r') != std::string::npos;
}

// Every (section, name) the text mentions, with the empty section for
// names before any header.
std::set<std::pair<std::string, std::string>> mentioned(const std::string& text) {
  std::set<std::pair<std::string, std::string>> pairs;
  std::string section;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
    } else if (const std::size_t eq = line.find('='); eq != std::string::npos && eq > 0) {
      pairs.insert({section, line.substr(0, eq)});
    }
    at = end + 1;
  }
  return pairs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string section = in.ConsumeRandomLengthString(16);
  const std::string name = in.ConsumeRandomLengthString(16);
  const std::string value = in.ConsumeRandomLengthString(16);
  const std::string text = in.ConsumeRemainingBytesAsString();
  // The game's section and value names are fixed words and a value is one
  // line (the settings store refuses any other); a name that starts with '['
  // would read as a header, one holding '=' would be ambiguous.
  if (name.empty() || name[0] == '[' || name.find('=') != std::string::npos ||
      breaksLine(section) || breaksLine(name) || breaksLine(value)) {
    return 0;
  }
  const std::string after = ini::withValue(text, section, name, value);
  std::string read;
  if (!ini::findValue(after, section, name, read) || read != value) std::abort();
  if (ini::withValue(after, section, name, value) != after) std::abort();

  for (const auto& [s, n] : mentioned(text)) {
    if (s == section && n == name) continue;
    std::string before, now;
    const bool had = ini::findValue(text, s, n, before);
    const bool has = ini::findValue(after, s, n, now);
    if (had != has || before != now) std::abort();
  }
  return 0;
}
