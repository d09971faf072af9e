#include "play/high_scores.h"

#include <climits>
#include <cstdio>
#include <string>

#include "engine/random.h"
#include "engine/text_utils.h"
#include "platform/file_system.h"

namespace {

void fillDefaultRow(HighScoreRow& row, int r) {
  for (int i = 0; i < 3; ++i) row.initials[i] = static_cast<char>('A' + nextRandom() % 5);
  row.initials[3] = 0;
  row.score = 1600 - 150 * r;
  row.level = 12 - r;
}

// One line of the file, or false when the text has no more lines. readLine
// reads CR LF line ends as plain ones and stops at a Ctrl-Z; with text left
// it always writes the buffer.
bool nextLine(std::FILE* file, char (&buffer)[kLineBufferSize]) {
  if (atTextEnd(file)) return false;
  readLine(file, buffer);
  return true;
}

}  // namespace

int parseScoreNumber(const char* text) {
  const char* p = text;
  while (isBlank(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  long long value = 0;
  while (*p >= '0' && *p <= '9') {
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - '0');
    ++p;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void fillDefaultHighScores(HighScoreRow (&table)[kHighScoreRows]) {
  for (int r = 0; r < kHighScoreRows; ++r) fillDefaultRow(table[r], r);
}

int readHighScoreRows(HighScoreRow (&table)[kHighScoreRows], const char* path, OpenFailure* why) {
  std::FILE* file = openRegularFile(path, why);
  if (!file) return -1;
  char line[kLineBufferSize];
  int complete = 0;  // rows read whole
  for (int r = 0; r < kHighScoreRows; ++r) {
    HighScoreRow row{};
    if (!nextLine(file, line)) break;
    copyBounded(line, kLineBufferSize, row.initials, sizeof row.initials);
    if (!nextLine(file, line)) break;
    row.score = parseScoreNumber(line);
    if (!nextLine(file, line)) break;
    row.level = parseScoreNumber(line);
    table[r] = row;
    complete = r + 1;
  }
  std::fclose(file);
  return complete;
}

bool loadHighScores(HighScoreRow (&table)[kHighScoreRows], const char* path) {
  const int complete = readHighScoreRows(table, path);
  if (complete < 0) {
    fillDefaultHighScores(table);
    return false;
  }
  // A file cut short: a row missing any of its three lines, and every row
  // after it, comes from the default table, each drawing its own three random
  // letters in row order (rows read from the file draw none). Its score is
  // kept no higher than the row above, so the table stays ordered and the
  // insertion keeps working as on a whole file.
  for (int r = complete; r < kHighScoreRows; ++r) {
    fillDefaultRow(table[r], r);
    if (r > 0 && table[r - 1].score < table[r].score) table[r].score = table[r - 1].score;
  }
  return true;
}

void insertHighScore(HighScoreRow (&table)[kHighScoreRows], const char* initials, int score,
                     int level) {
  HighScoreRow carried{};
  copyBounded(initials, static_cast<int>(sizeof carried.initials), carried.initials,
              sizeof carried.initials);
  carried.score = score;
  carried.level = level;
  for (HighScoreRow& row : table) {
    if (carried.score > row.score) {
      HighScoreRow swapped = row;
      row = carried;
      carried = swapped;
    }
  }
}

std::string highScoreText(const HighScoreRow (&table)[kHighScoreRows]) {
  // Written as a text-mode stream writes on the system the file comes from:
  // every line feed, one typed as an initial too, goes out as CR LF.
  std::string text;
  for (const HighScoreRow& row : table) {
    char rowText[64];
    std::snprintf(rowText, sizeof rowText, "%s\n%ld\n%ld\n", row.initials,
                  static_cast<long>(row.score), static_cast<long>(row.level));
    for (const char* c = rowText; *c; ++c) {
      if (*c == '\n') text += '\r';
      text += *c;
    }
  }
  return text;
}

bool saveHighScores(const HighScoreRow (&table)[kHighScoreRows], const char* path,
                    std::string* why) {
  return saveWholeFile(path, highScoreText(table), why);
}

bool isHighScore(const HighScoreRow (&table)[kHighScoreRows], int score) {
  for (const HighScoreRow& row : table) {
    if (score > row.score) return true;
  }
  return false;
}
