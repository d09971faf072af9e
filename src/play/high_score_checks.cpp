// What can be wrong with the table's file, told in a line, so that a player
// whose table came up as the default one, or whose rows read oddly, learns
// why. The table itself is read by high_scores.cpp alone: these checks only
// look, and change nothing it reads.
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "play/high_scores.h"

namespace {

// Thirty lines of at most 2,046 characters each is all a table can be.
constexpr long kMaxTableBytes = 64 * 1024;
constexpr int kTableLines = 3 * kHighScoreRows;
constexpr const char* kFieldNames[] = {"initials", "score", "level"};

// The file's first bytes, up to one more than a table can hold, and its size.
bool readStart(std::FILE* file, std::string& bytes, long& size) {
  size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return false;
  bytes.resize(static_cast<std::size_t>(size < kMaxTableBytes ? size : kMaxTableBytes + 1));
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  return std::ferror(file) == 0;
}

// The lines as text mode reads them: a Ctrl-Z ends the text, CR LF is a line
// end.
std::vector<std::string> textLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (char c : bytes) {
    if (c == '\x1a') break;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
      open = false;
      continue;
    }
    line += c;
    open = true;
  }
  if (open) lines.push_back(line);
  return lines;
}

bool isTextByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x20 || c == '\t' || c == '\r' || c == '\n' || c == '\x1a';
}

// What a number line is: empty when it reads as a number in range.
std::string numberProblem(const std::string& line) {
  std::size_t p = 0;
  while (p < line.size() && (line[p] == ' ' || (line[p] >= '\t' && line[p] <= '\r'))) ++p;
  if (p < line.size() && (line[p] == '+' || line[p] == '-')) ++p;
  const std::size_t digits = p;
  while (p < line.size() && line[p] >= '0' && line[p] <= '9') ++p;
  if (p == digits) return "is not a number (read as 0)";
  // parseScoreNumber clamps: a clamped value is one the line did not say.
  const int value = parseScoreNumber(line.c_str());
  const std::string said = line.substr(0, p);
  if ((value == INT_MAX || value == INT_MIN) &&
      said.find(std::to_string(value)) == std::string::npos)
    return "is out of range (read as " + std::to_string(value) + ")";
  return "";
}

std::string contentProblem(const std::string& bytes, long size) {
  if (size > kMaxTableBytes) {
    return "is " + std::to_string(size) + " bytes, more than a table can be; only its first " +
           std::to_string(kTableLines) + " lines are read";
  }
  if (bytes.find('\0') != std::string::npos)
    return "holds NUL bytes, which end the lines they are on";
  const std::string::size_type end = bytes.find('\x1a');
  for (std::size_t i = 0; i < bytes.size() && i < end; ++i) {
    if (!isTextByte(bytes[i])) return "is not text (byte " + std::to_string(i) + ")";
  }
  const std::vector<std::string> lines = textLines(bytes);
  for (std::size_t i = 0; i < lines.size() && i < kTableLines; ++i) {
    if (i % 3 == 0) continue;  // initials are anything
    const std::string problem = numberProblem(lines[i]);
    if (!problem.empty()) {
      return "row " + std::to_string(i / 3 + 1) + "'s " + kFieldNames[i % 3] + " line \"" +
             lines[i].substr(0, 24) + "\" " + problem;
    }
  }
  if (lines.size() > kTableLines) {
    return "has " + std::to_string(lines.size()) + " lines; only its first " +
           std::to_string(kTableLines) + " are read";
  }
  if (lines.size() < kTableLines) {
    return "has only " + std::to_string(lines.size()) + " of its " + std::to_string(kTableLines) +
           " lines; the rows from row " + std::to_string(lines.size() / 3 + 1) +
           " on are the default ones";
  }
  return "";
}

bool isLinkToNothing(const char* path) {
  std::error_code error;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
}

}  // namespace

std::string highScoreFileProblem(const char* path) {
  OpenFailure why;
  std::FILE* file = openRegularFile(path, &why);
  if (!file) {
    // Not there at all is how every player starts: nothing to tell. A link
    // to nothing is not there either, but the table would never be saved.
    if (why.missing && !isLinkToNothing(path)) return "";
    if (why.missing) return "is a link that leads nowhere; the table shown is the default one";
    return "cannot be read (" + why.reason + "); the table shown is the default one";
  }
  std::string bytes;
  long size = 0;
  const bool read = readStart(file, bytes, size);
  std::fclose(file);
  if (!read) return "cannot be read through; the rows it gave are shown";
  return contentProblem(bytes, size);
}
