// The table of the ten best games, best first, and its text file: three
// lines per row (initials, score in tens of points, level), thirty in all.
#pragma once

#include <string>

#include "platform/file_system.h"

struct HighScoreRow {
  char initials[4];  // at most 3 characters and a NUL; "-" when none were typed
  int score;         // tens of points
  int level;
};

constexpr int kHighScoreRows = 10;
constexpr const char* kHighScoreFile = "hiscores.dat";

// Row r: score 1600 - 150 r, level 12 - r, three random letters A to E.
// Draws 3 random numbers per row, row by row.
void fillDefaultHighScores(HighScoreRow (&table)[kHighScoreRows]);

// Fills the table from the file at path, or with the default table when it
// cannot be opened (or is not a regular file). Returns whether the file was
// read. As in text mode, a Ctrl-Z byte ends the file.
bool loadHighScores(HighScoreRow (&table)[kHighScoreRows], const char* path);

// The rows the file at path holds whole, read as loadHighScores reads them,
// into the first rows of table (the others are left as they were); draws no
// random number. -1 when the file cannot be opened, with why saying so.
int readHighScoreRows(HighScoreRow (&table)[kHighScoreRows], const char* path,
                      OpenFailure* why = nullptr);

// What is wrong with the table's file, as the end of a line naming it ("is
// not a regular file", "holds NUL bytes", ...), or empty when it reads as a
// table should (or is simply not there yet).
std::string highScoreFileProblem(const char* path);

// The bytes the file of the table holds.
std::string highScoreText(const HighScoreRow (&table)[kHighScoreRows]);

// Puts the entry in below every row with an equal or higher score; the
// tenth row falls off.
void insertHighScore(HighScoreRow (&table)[kHighScoreRows], const char* initials, int score,
                     int level);

// Writes the whole table to the file at path, so that the file holds either
// the old table or the new one whatever happens meanwhile (saveWholeFile). A
// file that cannot be written is left as it was and false is returned.
bool saveHighScores(const HighScoreRow (&table)[kHighScoreRows], const char* path,
                    std::string* why = nullptr);

// True when score beats at least one row.
bool isHighScore(const HighScoreRow (&table)[kHighScoreRows], int score);

// The decimal integer at the start of text: leading white space, an optional
// sign, digits up to the first other character; 0 without digits. Values out
// of the 32-bit range are clamped.
int parseScoreNumber(const char* text);
