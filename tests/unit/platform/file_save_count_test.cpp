// The count of saves, which tells the page when to copy the game's files to
// the browser's storage: every call moves it, a save that fails too (a copy
// looked at for nothing costs little; a save not seen would be lost).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_system.h"

namespace fs = std::filesystem;

TEST(WholeFileSaves, EveryCallMovesTheCountByOne) {
  const fs::path folder = fs::temp_directory_path() / "kembrik-save-count-test";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string file = (folder / "hiscores.dat").string();

  const unsigned long long before = wholeFileSaves();
  EXPECT_TRUE(saveWholeFile(file.c_str(), "AAA\n5\n1\n"));
  EXPECT_EQ(wholeFileSaves(), before + 1);
  EXPECT_TRUE(saveWholeFile(file.c_str(), "BBB\n6\n1\n"));
  EXPECT_EQ(wholeFileSaves(), before + 2);
  EXPECT_FALSE(saveWholeFile(folder.string().c_str(), "a folder is not saved over"));
  EXPECT_EQ(wholeFileSaves(), before + 3);
  fs::remove_all(folder);
}
