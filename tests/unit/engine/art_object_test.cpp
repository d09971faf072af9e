#include "engine/art_object.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "engine/dirty_grid.h"
#include "engine/text_utils.h"
#include "engine_fakes.h"

using engine_test::BmpPicture;
using engine_test::makeBmp;

namespace {

std::vector<std::uint8_t> solid(int w, int h, std::uint32_t colour) {
  return makeBmp({w,
                  h,
                  24,
                  40,
                  0,
                  0,
                  {},
                  {},
                  std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), colour)});
}

// Leaves the global grid as a fresh one would be, whatever a test did.
class ArtTest : public ::testing::Test {
 protected:
  void SetUp() override { clearGrid(); }
  void TearDown() override { clearGrid(); }
  static void clearGrid() {
    std::memset(dirtyGrid.buffers, 0, sizeof dirtyGrid.buffers);
    dirtyGrid.clipRect = HalfOpenRect{};
  }
  engine_test::TempDir dir;
};

}  // namespace

TEST_F(ArtTest, CacheSharesOneObjectPerList) {
  const std::string path = dir.write("smoke.bmp", solid(3, 2, 0x808080));
  DirtyGrid grid;
  ArtObject* first = grid.getArt(path.c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->frameCount, 1);
  EXPECT_EQ(first->frames[0].width(), 3);
  EXPECT_EQ(first->key, artKey(path.c_str()));
  EXPECT_STREQ(first->fileList, path.c_str());
  EXPECT_STREQ(first->name, "ArtObject");
  EXPECT_EQ(first->id, 0);
  // The file is read once: with it gone the cached object still comes back.
  std::filesystem::remove(path);
  EXPECT_EQ(grid.getArt(path.c_str()), first);
  EXPECT_EQ(grid.artCache->first(), first);
  EXPECT_EQ(grid.artCache->next(), nullptr);
}

TEST_F(ArtTest, FramesInListOrderSkippingFailures) {
  const std::string a = dir.write("a.bmp", solid(1, 1, 0x111111));
  const std::string b = dir.write("b.bmp", solid(2, 1, 0x222222));
  const std::string bad = dir.write("bad.bmp", {'B', 'M', 0, 0});
  DirtyGrid grid;
  ArtObject* two = grid.getArt((a + " " + b).c_str());
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->frameCount, 2);
  EXPECT_EQ(two->frames.size(), 2u);
  EXPECT_EQ(two->frames[0].width(), 1);
  EXPECT_EQ(two->frames[1].width(), 2);

  ArtObject* gap = grid.getArt((b + " " + dir.file("missing.bmp") + " " + bad + " " + a).c_str());
  ASSERT_NE(gap, nullptr);
  EXPECT_NE(gap, two);
  ASSERT_EQ(gap->frameCount, 2);
  EXPECT_EQ(gap->frames[0].width(), 2);
  EXPECT_EQ(gap->frames[1].width(), 1);

  // Tabs, line breaks and runs of blanks split the same way; leading blanks
  // give an empty first name, which simply does not load.
  ArtObject* spaced = grid.getArt(("  \t" + a + "\t\t  \n" + b + "  ").c_str());
  ASSERT_NE(spaced, nullptr);
  ASSERT_EQ(spaced->frameCount, 2);
  EXPECT_EQ(spaced->frames[1].width(), 2);
}

TEST_F(ArtTest, ListWithoutLoadableFileIsNotCachedAndIsRetried) {
  const std::string path = dir.file("later.bmp");
  DirtyGrid grid;
  EXPECT_EQ(grid.getArt(path.c_str()), nullptr);
  EXPECT_EQ(grid.getArt(""), nullptr);
  EXPECT_EQ(grid.getArt(nullptr), nullptr);
  EXPECT_EQ(grid.artCache->first(), nullptr);
  dir.write("later.bmp", solid(1, 1, 0xFFFFFF));
  ArtObject* art = grid.getArt(path.c_str());
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->frameCount, 1);
}

// The title asks for its picture every frame: a file that failed is not read
// again while it stays as it was (same size and time), and is the moment it
// changes.
TEST_F(ArtTest, AFailedListIsReadAgainOnlyOnceItsFileChanges) {
  std::vector<std::uint8_t> good = solid(2, 2, 0x404040);
  std::vector<std::uint8_t> broken = good;
  broken[0] = 'X';  // no longer a bitmap, and just as long
  const std::string path = dir.write("title.bmp", broken);
  const auto stamp = std::filesystem::last_write_time(path);
  DirtyGrid grid;
  EXPECT_EQ(grid.getArt(path.c_str()), nullptr);

  // Put right behind the cache's back, size and time kept: not looked at.
  dir.write("title.bmp", good);
  std::filesystem::last_write_time(path, stamp);
  EXPECT_EQ(grid.getArt(path.c_str()), nullptr);

  std::filesystem::last_write_time(path, stamp + std::chrono::seconds(2));
  ArtObject* art = grid.getArt(path.c_str());
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->frames[0].width(), 2);
}

TEST_F(ArtTest, DrawAtClipsToTheGridClipAndMirrors) {
  // Left column red, right column blue, 2 x 2.
  const std::string path = dir.write(
      "lr.bmp", makeBmp({2, 2, 24, 40, 0, 0, {}, {}, {0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF}}));
  DirtyGrid grid;
  ArtObject* art = grid.getArt(path.c_str());
  ASSERT_NE(art, nullptr);
  dirtyGrid.resetClip();

  engine_test::FakeCanvas canvas(288, 576, 0xFFFFFF);
  canvas.log.clear();
  art->drawAt(canvas, -1, -1, 0, 0);  // only the bottom-right pixel is on screen
  EXPECT_EQ(canvas.log,
            (std::vector<std::string>{"clip 0,0,288,576", "transparent -1,-1 2x2", "reset"}));
  EXPECT_EQ(canvas.raw(0, 0), 0x0000FFu);
  EXPECT_EQ(canvas.raw(1, 0), 0xFFFFFFu);

  art->drawAt(canvas, 10, 10, 0, 1);
  EXPECT_EQ(canvas.raw(10, 10), 0x0000FFu);
  EXPECT_EQ(canvas.raw(11, 11), 0xFF0000u);

  // A narrower clip rectangle limits the drawing; marks are not made.
  dirtyGrid.clipRect = HalfOpenRect{20, 20, 21, 21};
  art->drawAt(canvas, 20, 20, 0, 0);
  EXPECT_EQ(canvas.raw(20, 20), 0xFF0000u);
  EXPECT_EQ(canvas.raw(21, 20), 0xFFFFFFu);
  for (int i = 0; i < DirtyGrid::kTiles; ++i)
    EXPECT_EQ(dirtyGrid.tile(dirtyGrid.currentBuffer, i).right, 0);

  canvas.log.clear();
  art->drawAt(canvas, 0, 0, 5, 0);  // no such frame: nothing happens
  EXPECT_TRUE(canvas.log.empty());
}

// A background without black is restored by an opaque copy, one with black by
// the black-keyed one (which leaves what lies under its black pixels); both
// only inside the previous frame's marks.
TEST_F(ArtTest, DrawDirtyOnlyInsideThePreviousMarks) {
  struct Case {
    const char* name;
    std::uint32_t pixelAt6x6;  // the one pixel that may differ from green
    const char* drawnAs;
    std::uint32_t shownAt6x6;  // over a canvas that holds 0x123456 there
  };
  const Case cases[] = {
      {"no black: opaque", 0x0000FE, "image 0,0,64,64 0,0,64,64", 0x0000FE},
      {"a black pixel: black-keyed", 0x000000, "transparent 0,0 64x64", 0x123456},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> pixels(64 * 64, 0x00FF00);
    pixels[6 * 64 + 6] = c.pixelAt6x6;
    const std::string path = dir.write(c.pixelAt6x6 ? "opaque.bmp" : "keyed.bmp",
                                       makeBmp({64, 64, 24, 40, 0, 0, {}, {}, pixels}));
    DirtyGrid grid;
    ArtObject* art = grid.getArt(path.c_str());
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->frames[0].opaque(), c.pixelAt6x6 != 0);
    std::memset(dirtyGrid.buffers, 0, sizeof dirtyGrid.buffers);
    dirtyGrid.markRect(5, 5, 10, 8);
    dirtyGrid.markRect(200, 200, 210, 210);  // outside the picture's tiles
    dirtyGrid.rotate();

    engine_test::FakeCanvas canvas;
    const std::uint32_t under = 0x123456;
    canvas.drawImage(ImageView{&under, 1, 1}, HalfOpenRect{6, 6, 7, 7}, HalfOpenRect{0, 0, 1, 1});
    canvas.log.clear();
    art->drawDirty(canvas, 0, 0, 0);
    EXPECT_EQ(canvas.log, (std::vector<std::string>{"clip 5,5,10,8", c.drawnAs, "reset"}));
    EXPECT_EQ(canvas.raw(5, 5), 0x00FF00u);
    EXPECT_EQ(canvas.raw(9, 7), 0x00FF00u);
    EXPECT_EQ(canvas.raw(6, 6), c.shownAt6x6);
    EXPECT_EQ(canvas.raw(10, 7), 0u);
    EXPECT_EQ(canvas.raw(4, 5), 0u);
  }
}
