#include "engine/text_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine_fakes.h"

TEST(ArtKey, IsComplementedCrc32) {
  EXPECT_EQ(artKey("abc"), 0xCADBBE3Du);
  EXPECT_EQ(artKey(""), 0xFFFFFFFFu);
  // The standard check value of CRC-32 for "123456789" is 0xCBF43926.
  EXPECT_EQ(artKey("123456789"), ~0xCBF43926u);
  EXPECT_NE(artKey("smoke.bmp"), artKey("smoke.bmp "));
}

TEST(NextToken, ScansTokensAndWhitespace) {
  struct Step {
    int start, pos;
  };
  struct Case {
    const char* text;
    std::vector<Step> steps;  // until start == pos
  };
  const Case cases[] = {
      {"  a", {{0, 2}, {2, 3}, {3, 3}}},
      {"ab cd", {{0, 3}, {3, 5}, {5, 5}}},
      {"a\t\n\v\f\r b", {{0, 7}, {7, 8}, {8, 8}}},
      {"", {{0, 0}}},
      {"x  ", {{0, 3}, {3, 3}}},
  };
  for (const Case& c : cases) {
    int pos = 0;
    for (const Step& s : c.steps) {
      EXPECT_EQ(nextToken(c.text, pos), s.start) << '"' << c.text << '"';
      EXPECT_EQ(pos, s.pos) << '"' << c.text << '"';
    }
  }
}

TEST(CopyBounded, TakesTheSmallestBound) {
  char dst[16];
  std::memset(dst, 'z', sizeof dst);
  copyBounded("hello", 6, dst, 3);
  EXPECT_STREQ(dst, "he");
  copyBounded("hello", 3, dst, 16);
  EXPECT_STREQ(dst, "he");
  copyBounded("hello", 100, dst, 16);
  EXPECT_STREQ(dst, "hello");
  copyBounded("hello", 100, dst, 1);
  EXPECT_STREQ(dst, "");
  // The source is read no further than srcSize - 1 even without a terminator.
  const char unterminated[3] = {'a', 'b', 'c'};
  copyBounded(unterminated, 3, dst, 16);
  EXPECT_STREQ(dst, "ab");
}

TEST(ReadLine, LinesAndEndOfFile) {
  engine_test::TempDir dir;
  const std::string text = "ab\n\nxyz\r\n" + std::string(3000, 'q') + "\nlast";
  const std::string path =
      dir.write("lines.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buffer[2047];
  readLine(f, buffer);
  EXPECT_STREQ(buffer, "ab");
  readLine(f, buffer);
  EXPECT_STREQ(buffer, "");
  readLine(f, buffer);
  EXPECT_STREQ(buffer, "xyz");
  readLine(f, buffer);  // a long line comes in pieces of 2046 characters
  EXPECT_EQ(std::string(buffer), std::string(2046, 'q'));
  readLine(f, buffer);
  EXPECT_EQ(std::string(buffer), std::string(3000 - 2046, 'q'));
  readLine(f, buffer);
  EXPECT_STREQ(buffer, "last");
  std::strcpy(buffer, "kept");
  readLine(f, buffer);  // end of file: the buffer keeps what it held
  EXPECT_STREQ(buffer, "kept");
  std::fclose(f);
}

TEST(ReadLine, CrLfIsOneLineEndAndOtherCarriageReturnsStay) {
  engine_test::TempDir dir;
  // 2045 characters and CR LF fit the 2046-character limit as a text-mode
  // stream reads them; a CR not followed by LF is part of the line.
  const std::string text = std::string(2045, 'w') + "\r\nnext\r\nab\r\r\ncd\rx\r";
  const std::string path =
      dir.write("crlf.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buffer[2047];
  readLine(f, buffer);
  EXPECT_EQ(std::string(buffer), std::string(2045, 'w'));
  readLine(f, buffer);
  EXPECT_STREQ(buffer, "next");
  readLine(f, buffer);
  EXPECT_STREQ(buffer, "ab\r");
  readLine(f, buffer);
  EXPECT_STREQ(buffer, "cd\rx\r");
  std::fclose(f);
}
