// Where the game looks for its pictures and keeps its high scores: the first
// art folder holding a picture wins, a picture no folder holds is reported
// with every folder searched, and the data folder is made on the first save.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/art_object.h"
#include "engine/dirty_grid.h"
#include "platform/game_folders.h"
#include "unit/engine/engine_fakes.h"

namespace fs = std::filesystem;

namespace {

// Each test puts real files and folders under its own temporary folder, names them through
// setGameFolders, and then checks the answers of findArt, dataPath, makeDataFolder and
// missingArtMessage. The folders set are shared state outside the fixture, so TearDown puts back a
// default GameFolders; otherwise a later test would search folders that are already gone. Two
// tests also capture stderr, since reports to the player go there.
class GameFoldersTest : public ::testing::Test {
 protected:
  void TearDown() override { setGameFolders(GameFolders{}); }

  // Folders "a" and "b" under the test's own temporary folder.
  std::string folder(const char* name) {
    const fs::path path = dir.path() / name;
    fs::create_directories(path);
    return path.string();
  }
  // The four one-byte pixels must match the 2 by 2 size, and the bytes form a real BMP, so that
  // tests which load the picture through getArt get a frame from it.
  void writePicture(const std::string& in, const char* name) {
    engine_test::BmpPicture picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels = {1, 2, 3, 4};
    const std::vector<std::uint8_t> bytes = engine_test::makeBmp(picture);
    engine_test::TempDir::writeTo((fs::path(in) / name).string(), bytes);
  }

  engine_test::TempDir dir;
};

TEST_F(GameFoldersTest, ThePictureComesFromTheFirstFolderHoldingIt) {
  const std::string a = folder("a");
  const std::string b = folder("b");
  writePicture(a, "both.bmp");
  writePicture(b, "both.bmp");
  writePicture(b, "second.bmp");
  // A name that exists in the first folder ends the search whatever it is, so the good folder.bmp
  // in b is not used as a substitute.
  fs::create_directory(fs::path(a) / "folder.bmp");  // found, for reading to refuse
  writePicture(b, "folder.bmp");
  setGameFolders({{a, b}, ""});
  struct Case {
    const char* name;
    std::string path;
    bool found;
  };
  // For a picture in neither folder the path still points into the first one, a, and found alone
  // tells that nothing is there.
  const Case cases[] = {
      {"both.bmp", a + "/both.bmp", true},
      {"second.bmp", b + "/second.bmp", true},
      {"folder.bmp", a + "/folder.bmp", true},
      {"neither.bmp", a + "/neither.bmp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArtFile file = findArt(c.name);
    EXPECT_EQ(file.path, c.path);
    EXPECT_EQ(file.found, c.found);
  }
}

// No folders are set here, so this holds only while every other test in the fixture resets them.
// With no data folder to make, makeDataFolder counts as a success.
TEST_F(GameFoldersTest, WithoutAWordFromTheFrontEndNamesStayBare) {
  EXPECT_EQ(findArt("title.bmp").path, "title.bmp");
  EXPECT_EQ(dataPath("hiscores.dat"), "hiscores.dat");
  EXPECT_TRUE(makeDataFolder());
  EXPECT_EQ(missingArtMessage("title.bmp"),
            "no picture title.bmp in the current folder; the game goes on without it");
}

TEST_F(GameFoldersTest, AMissingPictureIsReportedOnceWithEveryFolderSearched) {
  const std::string a = folder("a");
  const std::string b = folder("b");
  writePicture(b, "found.bmp");
  setGameFolders({{"", a, b}, ""});
  EXPECT_EQ(missingArtMessage("smoke.bmp"), "no picture smoke.bmp in the current folder, " + a +
                                                " or " + b + "; the game goes on without it");
  // The three requests share one grid and one capture, so the single line expected below shows
  // that neither the repeat nor the lone name reports gone.bmp again.
  DirtyGrid grid;
  ::testing::internal::CaptureStderr();
  // One missing name does not spoil the list: the object comes back with the one frame that
  // loaded. A list in which nothing loads gives null.
  ArtObject* art = grid.getArt("gone.bmp found.bmp");
  grid.getArt("gone.bmp found.bmp");
  EXPECT_EQ(grid.getArt("gone.bmp"), nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->frameCount, 1);
  EXPECT_EQ(said, "kembrik: " + missingArtMessage("gone.bmp") + "\n");
}

TEST_F(GameFoldersTest, TheDataFolderIsMadeOwnerOnlyOnTheFirstSave) {
  const fs::path base = folder("home");
  const fs::path data = base / "share" / "kembrik";
  setGameFolders({{""}, data.string()});
  EXPECT_EQ(dataPath("hiscores.dat"), (data / "hiscores.dat").string());
  // Setting the folders and asking for a path must leave the disk alone; only makeDataFolder
  // creates anything.
  EXPECT_FALSE(fs::exists(data));
  ASSERT_TRUE(makeDataFolder());
  // Both levels were missing, so the parent made on the way must be as private as the data folder
  // itself.
  for (const fs::path& made : {base / "share", data}) {
    struct stat st {};
    ASSERT_EQ(::stat(made.c_str(), &st), 0) << made;
    EXPECT_EQ(st.st_mode & 07777, 0700u) << made;
  }
  EXPECT_TRUE(makeDataFolder()) << "a folder already there serves";
}

TEST_F(GameFoldersTest, AFileInTheWayOfTheDataFolderIsReported) {
  const fs::path base = folder("home");
  // A regular file named share stands where a parent folder is needed, so kembrik cannot be made
  // below it.
  engine_test::TempDir::writeTo((base / "share").string(), {1});
  setGameFolders({{""}, (base / "share" / "kembrik").string()});
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(makeDataFolder());
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Only the start of the message is compared, which leaves the wording after the path free.
  EXPECT_NE(said.find("kembrik: cannot make the folder " + (base / "share" / "kembrik").string()),
            std::string::npos)
      << said;
}

}  // namespace
