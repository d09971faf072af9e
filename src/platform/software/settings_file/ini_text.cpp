#include "platform/software/settings_file/ini_text.h"

#include <vector>

namespace {

// One line of the text: what it reads as, and the bytes of its line end.
struct Line {
  std::string_view content;
  std::string_view end;  // "\n", "\r\n" or "" (the last line); a lone "\r" at the very end
};

std::vector<Line> splitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t stop = text.find('\n', at);
    std::size_t next = stop == std::string_view::npos ? text.size() : stop + 1;
    if (stop == std::string_view::npos) stop = text.size();
    if (stop > at && text[stop - 1] == '\r') --stop;
    lines.push_back({text.substr(at, stop - at), text.substr(stop, next - stop)});
    at = next;
  }
  return lines;
}

bool isHeader(std::string_view content) {
  return !content.empty() && content[0] == '[';
}

bool isHeaderOf(std::string_view content, std::string_view section) {
  return content.size() == section.size() + 2 && content.front() == '[' && content.back() == ']' &&
         content.substr(1, section.size()) == section;
}

bool holdsValue(std::string_view content, std::string_view name) {
  return content.size() > name.size() && content.substr(0, name.size()) == name &&
         content[name.size()] == '=';
}

// Where name lives: the index of its line (or npos), and of the line that a
// new one goes before (the header after the first [section], or the end; npos
// without such a section).
struct Place {
  std::size_t valueLine = std::string_view::npos;
  std::size_t insertBefore = std::string_view::npos;
};

Place find(const std::vector<Line>& lines, std::string_view section, std::string_view name) {
  Place place;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view content = lines[i].content;
    if (isHeader(content)) {
      if (inSection && place.insertBefore == std::string_view::npos) place.insertBefore = i;
      inSection = isHeaderOf(content, section);
    } else if (inSection && holdsValue(content, name)) {
      place.valueLine = i;
      return place;
    }
  }
  if (inSection && place.insertBefore == std::string_view::npos) place.insertBefore = lines.size();
  return place;
}

}  // namespace

namespace ini {

bool findValue(std::string_view text, std::string_view section, std::string_view name,
               std::string& value) {
  const std::vector<Line> lines = splitLines(text);
  const Place place = find(lines, section, name);
  if (place.valueLine == std::string_view::npos) return false;
  value = lines[place.valueLine].content.substr(name.size() + 1);
  return true;
}

std::string withValue(std::string_view text, std::string_view section, std::string_view name,
                      std::string_view value) {
  const std::vector<Line> lines = splitLines(text);
  const Place place = find(lines, section, name);
  const std::string newLine = std::string(name) + "=" + std::string(value);
  std::string out;
  out.reserve(text.size() + newLine.size() + section.size() + 4);
  const bool replacing = place.valueLine != std::string_view::npos;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!replacing && i == place.insertBefore) out += newLine + "\n";
    out += i == place.valueLine ? std::string_view(newLine) : lines[i].content;
    out += lines[i].end;
  }
  if (replacing) return out;
  const bool appending = place.insertBefore == lines.size();
  if (!appending && place.insertBefore != std::string_view::npos) return out;
  // Something goes after the last line: it needs a line end of its own.
  if (!lines.empty() && (lines.back().end.empty() || lines.back().end.back() != '\n')) out += '\n';
  if (!appending) out += "[" + std::string(section) + "]\n";
  out += newLine + "\n";
  return out;
}

}  // namespace ini
