/*
 * Sets and reads values in settings text held in strings, without touching a file. The first test
 * compares the whole text that withValue returns, then reads the value back with findValue, so
 * both must agree on which section and line count. The second gives findValue fixed texts of its
 * own.
 */
#include "platform/software/settings_file/ini_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WriteCase {
  const char* name;
  std::string before;
  std::string after;  // with [S] v set to "new"
};

// Every case changes one line or adds one; the bytes of every other line,
// line ends included, come through as they were.
TEST(IniText, SettingAValueChangesOnlyItsLine) {
  // An added line ends in a lone LF even where the others use CR LF, as when [S] is added after
  // [T].
  const WriteCase cases[] = {
      {"empty text", "", "[S]\nv=new\n"},
      {"replaced in place", "[S]\nv=old\n", "[S]\nv=new\n"},
      {"the line keeps its CR LF", "[S]\r\nv=old\r\n", "[S]\r\nv=new\r\n"},
      {"CR CR LF elsewhere kept", "[A]\r\nx=1\r\r\n[S]\r\nv=old\r\n",
       "[A]\r\nx=1\r\r\n[S]\r\nv=new\r\n"},
      {"a last line without line end", "[S]\nv=old", "[S]\nv=new"},
      {"added at the end of its section", "[S]\nw=1\n[T]\nv=2\n", "[S]\nw=1\nv=new\n[T]\nv=2\n"},
      {"added after a last line without line end", "[S]\nw=1", "[S]\nw=1\nv=new\n"},
      {"a lone CR at the very end gains its LF", "[S]\nw=1\r", "[S]\nw=1\r\nv=new\n"},
      {"a new section after the others", "[T]\r\nv=2", "[T]\r\nv=2\n[S]\nv=new\n"},
      {"a second copy of the value stays", "[S]\nv=1\nv=2\n", "[S]\nv=new\nv=2\n"},
      {"the section found second holds the value", "[S]\n[T]\n[S]\nv=1\n",
       "[S]\n[T]\n[S]\nv=new\n"},
      {"a name that only starts the same is another name", "[S]\nvv=1\n", "[S]\nvv=1\nv=new\n"},
      {"a header with a stray CR is another section", "[S]\r\r\nv=1\r\n",
       "[S]\r\r\nv=1\r\n[S]\nv=new\n"},
      {"junk without sections stays", "junk \x01\n", "junk \x01\n[S]\nv=new\n"},
  };
  for (const WriteCase& c : cases) {
    const std::string after = ini::withValue(c.before, "S", "v", "new");
    EXPECT_EQ(after, c.after) << c.name;
    std::string value;
    // Where a name occurs twice, this also proves that the copy changed is the one a reader finds.
    EXPECT_TRUE(ini::findValue(after, "S", "v", value)) << c.name;
    EXPECT_EQ(value, "new") << c.name;
  }
}

TEST(IniText, ReadingDropsTheLineEnd) {
  struct ReadCase {
    const char* text;
    bool found;
    const char* value;
  };
  // Just one line end is removed, so "1\r\r\n" leaves "1\r". Names are case-sensitive, a value
  // ahead of any section belongs to none, and the first of two sections wins.
  const ReadCase cases[] = {
      {"[S]\nv=1\n", true, "1"},           {"[S]\r\nv=1\r\n", true, "1"},
      {"[S]\nv=1\r\r\n", true, "1\r"},     {"[S]\nv=", true, ""},
      {"[T]\nv=1\n", false, ""},           {"v=1\n[S]\n", false, ""},
      {"[S]\nv=1\n[S]\nv=2\n", true, "1"}, {"[S]\nV=1\n", false, ""},
  };
  for (const ReadCase& c : cases) {
    std::string value;
    EXPECT_EQ(ini::findValue(c.text, "S", "v", value), c.found) << c.text;
    // The value is checked only after a hit.
    if (c.found) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
