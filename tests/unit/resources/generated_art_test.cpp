// The pictures the build draws into the run folder: readable 24-bit .bmp
// files of the sizes the game lays out, black only where they are meant to
// be see-through, and the same bytes on every run of the generator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource_test_util.h"
#include "resources/art_names.h"
#include "unit/support/temp_folder.h"

namespace {

using restest::le16;
using restest::le32;

// Check error before the pixels: after a refusal rgb is empty, and isBlack() indexes it without a
// bounds test.
struct Bmp {
  std::string error;  // empty when valid
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // rows top-down
  bool isBlack(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return rgb[i] == 0 && rgb[i + 1] == 0 && rgb[i + 2] == 0;
  }
  int blackCount() const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += isBlack(x, y);
    return n;
  }
};

// Reads an uncompressed 24-bit bottom-up .bmp with the 40-byte header.
Bmp parseBmp(const std::vector<std::uint8_t>& f) {
  Bmp b;
  // 54 is the 14-byte file header plus the 40-byte info header. The length is tested first so that
  // the field reads after it stay inside the file.
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') {
    b.error = "not a BMP";
    return b;
  }
  // These checks do not stop at the first failure, so error holds the last one that failed.
  if (le32(&f[2]) != f.size()) b.error = "file size field does not match";
  if (le16(&f[6]) != 0 || le16(&f[8]) != 0) b.error = "reserved fields not zero";
  if (le32(&f[14]) != 40) b.error = "info header is not 40 bytes";
  if (le16(&f[26]) != 1 || le16(&f[28]) != 24 || le32(&f[30]) != 0) b.error = "not 24-bit BI_RGB";
  if (!b.error.empty()) return b;
  b.width = static_cast<int>(le32(&f[18]));
  b.height = static_cast<int>(le32(&f[22]));
  std::size_t offset = le32(&f[10]);
  // Rows are padded to a multiple of 4 bytes: 10 pixels take 30 bytes, and (30 + 3) & ~3 gives 32.
  std::size_t stride = (static_cast<std::size_t>(b.width) * 3 + 3) & ~std::size_t{3};
  // A negative height, the mark of a top-down file, is refused here. The exact size match also
  // keeps the row reads below inside f: 10 by 10 pixels need 54 + 32 * 10 = 374 bytes.
  if (b.width <= 0 || b.height <= 0 || offset != 54 || offset + stride * b.height != f.size()) {
    b.error = "pixel rows do not fill the file";
    return b;
  }
  b.rgb.resize(static_cast<std::size_t>(b.width) * b.height * 3);
  for (int y = 0; y < b.height; ++y) {
    // The bottom row is stored first, so y = 0 of a picture 10 high reads stored row 9.
    const std::uint8_t* row = &f[offset + stride * (b.height - 1 - y)];
    for (int x = 0; x < b.width; ++x) {
      std::size_t i = (static_cast<std::size_t>(y) * b.width + x) * 3;
      // The file stores blue, green, red; rgb wants them the other way round.
      b.rgb[i] = row[x * 3 + 2];
      b.rgb[i + 1] = row[x * 3 + 1];
      b.rgb[i + 2] = row[x * 3];
    }
  }
  return b;
}

Bmp loadArt(const std::string& name) {
  return parseBmp(restest::readFile(std::string(KEMBRIK_RUN_DIR) + "/" + name));
}

// The repeat test walks this list, so a name added to art::kAll is covered there without a change
// here.
const auto& kArtNames = art::kAll;

TEST(GeneratedArt, BackgroundFillsTheScreenWithoutTransparentPixels) {
  Bmp b = loadArt("spaceback1.bmp");
  ASSERT_EQ(b.error, "");
  EXPECT_EQ(b.width, 288);
  EXPECT_EQ(b.height, 576);
  EXPECT_EQ(b.blackCount(), 0) << "black would let stale pixels show through";
}

TEST(GeneratedArt, TitleFitsAboveTheHighScoresAndHasSeeThroughParts) {
  Bmp b = loadArt("title.bmp");
  ASSERT_EQ(b.error, "");
  // Drawn at (0, 20); "High Scores" starts at y = 170.
  EXPECT_LE(b.width, 288);
  EXPECT_LE(b.height, 150);
  int black = b.blackCount();
  EXPECT_GT(black, 0);
  // A title of 288 by 150 has 43200 pixels, and fewer than 38880 of them may be black.
  EXPECT_LT(black, b.width * b.height * 9 / 10) << "the logo should be visible";
}

TEST(GeneratedArt, SpritesAreCentredPicturesOnBlack) {
  struct Case {
    const char* name;
    int size;
  };
  const Case cases[] = {{"shot.bmp", 10},         {"shot-massive.bmp", 10}, {"shot-freeze.bmp", 10},
                        {"shot-nuke.bmp", 10},    {"shot-explo.bmp", 10},   {"shot-frag.bmp", 10},
                        {"shot-fragment.bmp", 4}, {"shot-pellet.bmp", 4},   {"smoke.bmp", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bmp b = loadArt(c.name);
    ASSERT_EQ(b.error, "");
    EXPECT_EQ(b.width, c.size);
    EXPECT_EQ(b.height, c.size);
    // See-through around the picture, solid in its middle.
    EXPECT_TRUE(b.isBlack(0, 0));
    EXPECT_TRUE(b.isBlack(c.size - 1, c.size - 1));
    // An even size has no single middle pixel, so two of the four around the centre are tested:
    // (5, 5) and (4, 4) at size 10.
    EXPECT_FALSE(b.isBlack(c.size / 2, c.size / 2));
    EXPECT_FALSE(b.isBlack(c.size / 2 - 1, c.size / 2 - 1));
    // At size 10 fewer than 75 of the 100 pixels may be black, at size 4 fewer than 12 of 16.
    EXPECT_LT(b.blackCount(), c.size * c.size * 3 / 4);
  }
}

TEST(GeneratedArt, SpritesDifferFromEachOther) {
  const char* const balls[] = {"shot.bmp",      "shot-massive.bmp", "shot-freeze.bmp",
                               "shot-nuke.bmp", "shot-explo.bmp",   "shot-frag.bmp"};
  std::vector<std::vector<std::uint8_t>> seen;
  for (const char* name : balls) {
    Bmp b = loadArt(name);
    ASSERT_EQ(b.error, "") << name;
    // Comparing with the pictures loaded so far meets each pair once.
    for (const auto& other : seen) EXPECT_NE(b.rgb, other) << name;
    seen.push_back(b.rgb);
  }
}

TEST(GeneratedArt, GeneratorRepeatsItselfByteForByte) {
  const test_support::TempFolder scratch("kembrik-art-");
  const std::filesystem::path& dir = scratch.path();
  // The generator writes to a scratch folder, so the run folder's files stay as they were for the
  // comparison.
  ASSERT_TRUE(restest::runTool(KEMBRIK_GEN_ART, {dir.string()}));
  for (const char* name : kArtNames) {
    std::vector<std::uint8_t> again = restest::readFile(dir / name);
    // Two empty reads would compare equal, so an empty file has to fail first.
    ASSERT_FALSE(again.empty()) << name;
    EXPECT_EQ(again, restest::readFile(std::string(KEMBRIK_RUN_DIR) + "/" + name)) << name;
  }
}

}  // namespace
