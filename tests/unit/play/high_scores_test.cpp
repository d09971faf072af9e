#include "play/high_scores.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/random.h"
#include "unit/support/temp_folder.h"

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void setRow(HighScoreRow& row, const char* initials, int score, int level) {
  std::snprintf(row.initials, sizeof row.initials, "%s", initials);
  row.score = score;
  row.level = level;
}

// Ten rows 1000, 900 ... 100, levels 10 .. 1, initials "R0" .. "R9".
void fillTens(HighScoreRow (&table)[kHighScoreRows]) {
  for (int r = 0; r < kHighScoreRows; ++r) {
    char name[4];
    std::snprintf(name, sizeof name, "R%d", r);
    setRow(table[r], name, 1000 - 100 * r, 10 - r);
  }
}

// The three default letters of one row, drawn from the shared generator.
std::string drawLetters() {
  std::string s;
  for (int i = 0; i < 3; ++i) s += static_cast<char>('A' + nextRandom() % 5);
  return s;
}

TEST(HighScores, MissingFileGivesTheDefaultTable) {
  const test_support::TempFolder dir("kembrik-scores-");
  seedRandom(1234);
  std::string expected[kHighScoreRows];
  for (auto& e : expected) e = drawLetters();

  seedRandom(1234);
  HighScoreRow table[kHighScoreRows];
  EXPECT_FALSE(loadHighScores(table, dir.file("hiscores.dat").c_str()));
  for (int r = 0; r < kHighScoreRows; ++r) {
    EXPECT_EQ(table[r].score, 1600 - 150 * r);
    EXPECT_EQ(table[r].level, 12 - r);
    EXPECT_EQ(std::string(table[r].initials), expected[r]) << "row " << r;
  }
  EXPECT_EQ(table[0].score, 1600);
  EXPECT_EQ(table[9].score, 250);
  // Loading does not create the file.
  EXPECT_FALSE(std::ifstream(dir.file("hiscores.dat")).good());
}

TEST(HighScores, InsertKeepsTheTableOrdered) {
  struct Case {
    int score;
    int expectedRow;  // -1: not entered
  };
  const Case cases[] = {
      {100, -1},                                 // equal to the last row: not in the table
      {99, -1},  {101, 9}, {1001, 0}, {500, 6},  // equal to row 5 goes below it
      {550, 5},
  };
  for (const Case& c : cases) {
    HighScoreRow table[kHighScoreRows];
    fillTens(table);
    EXPECT_EQ(isHighScore(table, c.score), c.expectedRow >= 0) << c.score;
    insertHighScore(table, "NEW", c.score, 42);
    int found = -1;
    for (int r = 0; r < kHighScoreRows; ++r) {
      if (std::string(table[r].initials) == "NEW") found = r;
      if (r > 0) {
        EXPECT_GE(table[r - 1].score, table[r].score) << c.score;
      }
    }
    EXPECT_EQ(found, c.expectedRow) << c.score;
    if (found >= 0) {
      EXPECT_EQ(table[found].score, c.score);
      EXPECT_EQ(table[found].level, 42);
      // Every row below moved down by one and the old tenth fell off.
      for (int r = found + 1; r < kHighScoreRows; ++r)
        EXPECT_EQ(table[r].score, 1000 - 100 * (r - 1)) << c.score;
    }
  }
}

TEST(HighScores, SaveWritesThirtyCrLfLinesAndLoadsBack) {
  const test_support::TempFolder dir("kembrik-scores-");
  std::string path = dir.file("hiscores.dat");
  HighScoreRow table[kHighScoreRows];
  fillTens(table);
  setRow(table[3], "-", -5, 0);
  setRow(table[4], "", 123456789, 120);
  setRow(table[9], "A\nB", 1, 1);  // key code 10 typed as an initial
  ASSERT_TRUE(saveHighScores(table, path.c_str()));

  std::string expected;
  for (const HighScoreRow& row : table) {
    expected += std::string(row.initials) + "\r\n" + std::to_string(row.score) + "\r\n" +
                std::to_string(row.level) + "\r\n";
  }
  expected.replace(expected.find("A\nB"), 3, "A\r\nB");
  EXPECT_EQ(readFile(path), expected);
  setRow(table[9], "A", 0, 1);  // read back, the LF ends the initials: "B" is the score
  // Nothing but the file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("")),
                          std::filesystem::directory_iterator()),
            1);

  HighScoreRow back[kHighScoreRows];
  ASSERT_TRUE(loadHighScores(back, path.c_str()));
  for (int r = 0; r < kHighScoreRows; ++r) {
    EXPECT_STREQ(back[r].initials, table[r].initials) << r;
    EXPECT_EQ(back[r].score, table[r].score) << r;
    EXPECT_EQ(back[r].level, table[r].level) << r;
  }
}

TEST(HighScores, LoadReadsLfFilesAndLooseNumbers) {
  const test_support::TempFolder dir("kembrik-scores-");
  std::string path = dir.file("hiscores.dat");
  std::string text = "ABCDEF\n120abc\n  -7\n";  // long initials, trailing junk, sign
  text += "\nabc\n+15\n";                       // empty initials, no digits
  for (int r = 2; r < kHighScoreRows; ++r) text += "XY\r\n" + std::to_string(50 - r) + "\r\n1\r\n";
  text += "extra line\n";
  writeFile(path, text);

  HighScoreRow table[kHighScoreRows];
  ASSERT_TRUE(loadHighScores(table, path.c_str()));
  EXPECT_STREQ(table[0].initials, "ABC");
  EXPECT_EQ(table[0].score, 120);
  EXPECT_EQ(table[0].level, -7);
  EXPECT_STREQ(table[1].initials, "");
  EXPECT_EQ(table[1].score, 0);
  EXPECT_EQ(table[1].level, 15);
  EXPECT_STREQ(table[2].initials, "XY");  // the CR of CR LF is not part of the line
  EXPECT_EQ(table[9].score, 41);

  // A 2045-character initials line with CR LF is still one line: the rows
  // after it stay in step.
  text = std::string(2045, 'Q') + "\r\n77\r\n5\r\n";
  for (int r = 1; r < kHighScoreRows; ++r) text += "XY\r\n" + std::to_string(50 - r) + "\r\n2\r\n";
  writeFile(path, text);
  ASSERT_TRUE(loadHighScores(table, path.c_str()));
  EXPECT_STREQ(table[0].initials, "QQQ");
  EXPECT_EQ(table[0].score, 77);
  EXPECT_EQ(table[0].level, 5);
  EXPECT_EQ(table[9].score, 41);
}

TEST(HighScores, ShortFileFillsTheRestFromTheDefaultsKeptInOrder) {
  const test_support::TempFolder dir("kembrik-scores-");
  std::string path = dir.file("hiscores.dat");
  // Row 0 whole, row 1 cut after its initials.
  writeFile(path, "TOP\r\n500\r\n9\r\nCUT\r\n");

  seedRandom(99);
  std::string expected[kHighScoreRows];
  for (int r = 1; r < kHighScoreRows; ++r) expected[r] = drawLetters();

  seedRandom(99);
  HighScoreRow table[kHighScoreRows];
  ASSERT_TRUE(loadHighScores(table, path.c_str()));
  EXPECT_STREQ(table[0].initials, "TOP");
  EXPECT_EQ(table[0].score, 500);
  EXPECT_EQ(table[0].level, 9);
  for (int r = 1; r < kHighScoreRows; ++r) {
    int defaultScore = 1600 - 150 * r;
    EXPECT_EQ(table[r].score, defaultScore < 500 ? defaultScore : 500) << r;
    EXPECT_EQ(table[r].level, 12 - r) << r;
    EXPECT_EQ(std::string(table[r].initials), expected[r]) << r;
  }
}

TEST(HighScores, CtrlZEndsTheFileAsInTextMode) {
  const test_support::TempFolder dir("kembrik-scores-");
  std::string path = dir.file("hiscores.dat");
  std::string rows;
  for (int r = 0; r < kHighScoreRows; ++r) rows += "R" + std::to_string(r) + "\r\n900\r\n5\r\n";
  struct Case {
    const char* name;
    std::string text;
    int rowsRead;              // rows taken from the file, the rest are defaults
    const char* lastInitials;  // of the last row read
  };
  const Case cases[] = {
      {"between rows", "A\r\n900\r\n5\r\nB\r\n900\r\n5\r\n\x1A" + rows, 2, "B"},
      {"inside a score line", "A\r\n900\r\n5\r\nB\r\n9\x1A" + rows, 1, "A"},
      {"inside the initials",
       "A\r\n900\r\n5\r\nB\x1A"
       "C\r\n900\r\n5\r\n" +
           rows,
       1, "A"},
      {"at the very start", "\x1A" + rows, 0, nullptr},
  };
  for (const Case& c : cases) {
    writeFile(path, c.text);
    seedRandom(7);
    HighScoreRow table[kHighScoreRows];
    ASSERT_TRUE(loadHighScores(table, path.c_str())) << c.name;
    if (c.lastInitials) {
      EXPECT_STREQ(table[c.rowsRead - 1].initials, c.lastInitials) << c.name;
    }
    for (int r = c.rowsRead; r < kHighScoreRows; ++r) {
      EXPECT_EQ(table[r].level, 12 - r) << c.name << " row " << r;  // a default row
    }
  }
}

TEST(HighScores, EmptyFileGivesTheDefaultTable) {
  const test_support::TempFolder dir("kembrik-scores-");
  std::string path = dir.file("hiscores.dat");
  writeFile(path, "");
  HighScoreRow table[kHighScoreRows];
  ASSERT_TRUE(loadHighScores(table, path.c_str()));
  for (int r = 0; r < kHighScoreRows; ++r) EXPECT_EQ(table[r].score, 1600 - 150 * r);
}

TEST(HighScores, FailedSaveLeavesWhatWasThere) {
  const test_support::TempFolder dir("kembrik-scores-");
  HighScoreRow table[kHighScoreRows];
  fillTens(table);

  // The folder is a regular file: nothing can be created in it.
  std::string notAFolder = dir.file("plain");
  writeFile(notAFolder, "keep");
  EXPECT_FALSE(saveHighScores(table, (notAFolder + "/hiscores.dat").c_str()));
  EXPECT_EQ(readFile(notAFolder), "keep");
  EXPECT_FALSE(saveHighScores(table, dir.file("missing/hiscores.dat").c_str()));

  // The target cannot be replaced (a non-empty folder of that name).
  std::string blocked = dir.file("blocked.dat");
  ASSERT_EQ(mkdir(blocked.c_str(), 0755), 0);
  writeFile(blocked + "/inside", "x");
  EXPECT_FALSE(saveHighScores(table, blocked.c_str()));
  EXPECT_EQ(readFile(blocked + "/inside"), "x");

  // An existing file survives a failed attempt and is replaced by a good one.
  std::string good = dir.file("hiscores.dat");
  writeFile(good, "old");
  ASSERT_TRUE(saveHighScores(table, good.c_str()));
  EXPECT_EQ(readFile(good).substr(0, 9), "R0\r\n1000\r");
}

TEST(HighScores, ParseNumber) {
  EXPECT_EQ(parseScoreNumber("120abc"), 120);
  EXPECT_EQ(parseScoreNumber(" \t-42"), -42);
  EXPECT_EQ(parseScoreNumber("x5"), 0);
  EXPECT_EQ(parseScoreNumber(""), 0);
  EXPECT_EQ(parseScoreNumber("99999999999"), 2147483647);
  EXPECT_EQ(parseScoreNumber("-99999999999"), -2147483647 - 1);
}

}  // namespace
