/*
 * Builds small .bmp files in memory with makeBmp, loads them through DibImage from memory or from
 * a temporary directory, and checks the decoded pixels, the reported properties, the refusal
 * messages and the drawing. Pixel lists are written top row first as 0xRRGGBB, or as palette
 * indices, whichever way up the file stores its rows. Refusals are mostly made by damaging one
 * field of a valid picture, so that the message can be tied to that field. Drawing is checked on a
 * FakeCanvas, through its log of calls and its resulting pixels.
 */
#include "engine/dib_image.h"

#include <gtest/gtest.h>

#include "engine_fakes.h"

using engine_test::BmpPicture;
using engine_test::makeBmp;

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

bool loadBytes(DibImage& image, const std::vector<std::uint8_t>& bytes) {
  return image.loadFromMemory(bytes.data(), bytes.size());
}

std::vector<std::uint32_t> pixelsOf(const DibImage& image) {
  const ImageView v = image.view();
  // Takes the view's rows as packed without gaps, top row first.
  return std::vector<std::uint32_t>(v.pixels, v.pixels + v.width * v.height);
}

void setU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  // Overwrites four existing bytes, low byte first; the vector is not grown.
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

}  // namespace

TEST(DibImage, EmptyImageReportsNothing) {
  DibImage image;
  EXPECT_FALSE(image.isLoaded());
  EXPECT_EQ(image.width(), 0);
  EXPECT_EQ(image.height(), 0);
  EXPECT_EQ(image.bounds(), (HalfOpenRect{}));
  EXPECT_EQ(image.bitsPerPixel(), -1);
  EXPECT_EQ(image.colourCount(), -1);
  EXPECT_EQ(image.pixelRows(), nullptr);
  EXPECT_EQ(image.view().pixels, nullptr);
  engine_test::FakeCanvas canvas(4, 4);
  // Emptied so that the log can hold only what the two refused draws might add.
  canvas.log.clear();
  EXPECT_FALSE(image.draw(canvas, nullptr, nullptr));
  EXPECT_FALSE(image.drawTransparent(canvas, nullptr, 0));
  EXPECT_TRUE(canvas.log.empty());
}

TEST(DibImage, DecodesEveryKindTheRightWayUp) {
  // 0x123456 and 0x010203 have three different bytes each, so swapped colour channels would show.
  const std::vector<std::uint32_t> rgb = {kRed, 0x00FF00, kBlue, 0x123456, 0x010203, kWhite};
  const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  const std::vector<std::uint32_t> indices = {1, 2, 3, 0, 2, 1};
  const std::vector<std::uint32_t> viaPalette = {kRed, 0x00FF00, kBlue, 0, 0x00FF00, kRed};
  struct Case {
    const char* name;
    BmpPicture picture;
    std::vector<std::uint32_t> expected;
    // Palette pictures report their number of entries, the others 2 to the power of their depth.
    // For 32 bits that does not fit an int, so the largest int stands in.
    int colours;
  };
  // Pictures are filled in by position: width, height, bits per pixel, header size, colours used,
  // compression, masks, palette, pixels. Narrow channels are stretched to the full 0 to 255: in
  // 5-6-5, 0x0410 holds green 32 of 63 and blue 16 of 31, which become 0x82 and 0x84, where plain
  // shifting would give 0x80 for both.
  const std::vector<Case> cases = {
      {"24-bit", {3, 2, 24, 40, 0, 0, {}, {}, rgb}, rgb, 1 << 24},
      {"24-bit top-down", {3, -2, 24, 40, 0, 0, {}, {}, rgb}, rgb, 1 << 24},
      {"32-bit", {3, 2, 32, 40, 0, 0, {}, {}, rgb}, rgb, 0x7FFFFFFF},
      {"8-bit, 4 colours used", {3, 2, 8, 40, 4, 0, {}, palette, indices}, viaPalette, 4},
      {"4-bit", {3, 2, 4, 40, 4, 0, {}, palette, indices}, viaPalette, 4},
      {"1-bit",
       {3, 2, 1, 40, 0, 0, {}, {0x000000, kRed}, {1, 0, 1, 1, 0, 0}},
       {kRed, 0, kRed, kRed, 0, 0},
       2},
      {"core 24-bit", {3, 2, 24, 12, 0, 0, {}, {}, rgb}, rgb, 1 << 24},
      {"core 8-bit",
       {3, 2, 8, 12, 0, 0, {}, std::vector<std::uint32_t>(256, kBlue), indices},
       std::vector<std::uint32_t>(6, kBlue),
       256},
      {"108-byte header", {3, 2, 24, 108, 0, 0, {}, {}, rgb}, rgb, 1 << 24},
      {"124-byte header 8-bit", {3, 2, 8, 124, 4, 0, {}, palette, indices}, viaPalette, 4},
      {"16-bit 5-5-5",
       {2, 1, 16, 40, 0, 0, {}, {}, {0x7C00, 0x03FF}},
       {0xFF0000, 0x00FFFF},
       1 << 16},
      {"16-bit 5-6-5 fields",
       {3, 1, 16, 40, 0, 3, {0xF800, 0x07E0, 0x001F}, {}, {0xF800, 0x0410, 0x0001}},
       {0xFF0000, 0x008284, 0x000008},
       1 << 16},
      {"32-bit fields in a 124-byte header",
       {1, 1, 32, 124, 0, 3, {0xFF, 0xFF00, 0xFF0000}, {}, {0x332211}},
       {0x112233},
       0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    // A new image for each case, because one that is already loaded refuses another load.
    DibImage image;
    ASSERT_TRUE(loadBytes(image, makeBmp(c.picture))) << c.name << ": " << image.lastError();
    EXPECT_EQ(image.width(), c.picture.width) << c.name;
    // A negative height only marks top-down storage; the reported height is positive.
    EXPECT_EQ(image.height(), std::abs(c.picture.height)) << c.name;
    EXPECT_EQ(image.bitsPerPixel(), c.picture.bitsPerPixel) << c.name;
    EXPECT_EQ(image.colourCount(), c.colours) << c.name;
    EXPECT_EQ(pixelsOf(image), c.expected) << c.name;
    EXPECT_FALSE(image.fromFile()) << c.name;
  }
}

TEST(DibImage, PaletteAndRowPlacement) {
  DibImage true24;
  ASSERT_TRUE(loadBytes(true24, makeBmp({2, 2, 24, 40, 0, 0, {}, {}, {1, 2, 3, 4}})));
  EXPECT_EQ(true24.paletteEntries(), 0);
  // data() starts at the info header, without the 14-byte file header, so rows without a palette
  // begin at 40.
  EXPECT_EQ(true24.pixelRows(), true24.data() + 40);

  DibImage indexed;
  ASSERT_TRUE(loadBytes(
      indexed, makeBmp({2, 2, 8, 40, 16, 0, {}, std::vector<std::uint32_t>(16, kRed), {}})));
  EXPECT_EQ(indexed.paletteEntries(), 16);
  EXPECT_EQ(indexed.colourCount(), 16);
  // The 16 colours announced in the header count here, not the 256 that 8 bits could index: the
  // rows start at 40 + 64 = 104.
  EXPECT_EQ(indexed.pixelRows(), indexed.data() + 40 + 16 * 4);

  DibImage core;
  ASSERT_TRUE(
      loadBytes(core, makeBmp({2, 2, 4, 12, 0, 0, {}, std::vector<std::uint32_t>(16, kRed), {}})));
  // A core header has no colours-used field, so the depth decides: 4 bits give 16 entries. They
  // take 3 bytes each instead of 4, which puts the rows at 12 + 48 = 60.
  EXPECT_EQ(core.paletteEntries(), 16);
  EXPECT_EQ(core.pixelRows(), core.data() + 12 + 16 * 3);
}

TEST(DibImage, RefusesWithAReason) {
  const std::vector<std::uint8_t> good = makeBmp({4, 3, 24, 40, 0, 0, {}, {}, {}});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // Part of the expected message. It shows that the intended check refused the file and not some
    // other one.
    const char* reasonContains;
  };
  std::vector<Case> cases;
  // Works on a copy, so good stays intact for the cases that follow.
  auto edited = [&](auto&& edit) {
    std::vector<std::uint8_t> b = good;
    edit(b);
    return b;
  };
  cases.push_back({"not BM", edited([](auto& b) { b[0] = 'X'; }), "BM"});
  // The reserved fields are two 16-bit numbers at offsets 6 and 8. These two cases set the low
  // byte of the first and the high byte of the second.
  cases.push_back({"reserved 1", edited([](auto& b) { b[6] = 1; }), "reserved"});
  cases.push_back({"reserved 2", edited([](auto& b) { b[9] = 1; }), "reserved"});
  // The last byte goes but the file-size field keeps the old length.
  cases.push_back(
      {"shorter than the file size", edited([](auto& b) { b.pop_back(); }), "file-size"});
  cases.push_back({"shorter than 14 bytes",
                   std::vector<std::uint8_t>(good.begin(), good.begin() + 10), "14-byte"});
  // All bytes are present; only the field claims 20, which leaves 6 after the file header.
  cases.push_back({"file size too small", edited([](auto& b) { setU32(b, 2, 20); }), "no room"});
  cases.push_back({"header size 64", edited([](auto& b) { setU32(b, 14, 64); }), "64 bytes"});
  cases.push_back({"RLE8", makeBmp({4, 3, 8, 40, 0, 1, {}, std::vector<std::uint32_t>(256, 0), {}}),
                   "compressed"});
  // Compression 3 announces masks, which go with 16 and 32 bits only.
  cases.push_back(
      {"fields at 24 bits", edited([](auto& b) { setU32(b, 14 + 16, 3); }), "compressed"});
  cases.push_back({"width 0", edited([](auto& b) { setU32(b, 18, 0); }), "0 x 3"});
  // Unlike a negative height, a negative width has no meaning and is refused.
  cases.push_back({"negative width",
                   edited([](auto& b) { setU32(b, 18, static_cast<std::uint32_t>(-4)); }),
                   "-4 x 3"});
  cases.push_back({"height 0", edited([](auto& b) { setU32(b, 22, 0); }), "4 x 0"});
  cases.push_back({"2 bits per pixel", edited([](auto& b) { b[28] = 2; }), "bits per pixel"});
  // Only 20000 pixels in all, far below the 64 M cap, so this case is about the length of a side.
  cases.push_back({"too wide", makeBmp({20000, 1, 1, 40, 0, 0, {}, {0, 0}, {}}), "larger than"});
  // Decoded pictures are capped at 64 M pixels: one more is refused before
  // anything is decoded; exactly that many passes the size check and is then
  // refused here only because the rows are not there.
  auto sized = [&](int w, int h) {
    return edited([w, h](auto& b) {
      setU32(b, 18, static_cast<std::uint32_t>(w));
      setU32(b, 22, static_cast<std::uint32_t>(h));
    });
  };
  // 64 M is 2^26 = 8192 * 8192, so one further row goes over it.
  cases.push_back({"over 64 M pixels", sized(8192, 8193), "larger than 64 M pixels"});
  cases.push_back({"64 M pixels", sized(8192, 8192), "need"});
  // An 8-bit index reaches 256 entries at most.
  cases.push_back({"300 colours",
                   makeBmp({1, 1, 8, 40, 300, 0, {}, std::vector<std::uint32_t>(300, 0), {}}),
                   "300"});
  {
    // A colour table cut short: 256 entries announced, 8 present.
    std::vector<std::uint8_t> b =
        makeBmp({1, 1, 8, 40, 8, 0, {}, std::vector<std::uint32_t>(8, 0), {0}});
    // Offset 46 is the colours-used field. 256 entries need 1024 bytes where the table has 32.
    setU32(b, 14 + 32, 256);
    cases.push_back({"short colour table", b, "need"});
  }
  {
    // Pixel rows cut short, with the file-size field telling the truth.
    std::vector<std::uint8_t> b = good;
    b.resize(b.size() - 4);
    // Without this the file-size check would refuse the picture first and the check of the rows
    // would go untested.
    setU32(b, 2, static_cast<std::uint32_t>(b.size()));
    cases.push_back({"short rows", b, "need"});
  }
  {
    std::vector<std::uint8_t> b = good;
    // Leaves 20 bytes of a header that still announces 40.
    b.resize(14 + 20);
    setU32(b, 2, static_cast<std::uint32_t>(b.size()));
    cases.push_back({"short info header", b, "inside"});
  }
  {
    std::vector<std::uint8_t> b = makeBmp({1, 1, 16, 40, 0, 0, {}, {}, {0}});
    setU32(b, 14 + 16, 3);  // masks announced, none there
    cases.push_back({"missing masks", b, "masks"});
  }
  for (const Case& c : cases) {
    DibImage image;
    EXPECT_FALSE(loadBytes(image, c.bytes)) << c.name;
    EXPECT_FALSE(image.isLoaded()) << c.name;
    // The message must remain readable after the failed load.
    EXPECT_NE(image.lastError().find(c.reasonContains), std::string::npos)
        << c.name << ": " << image.lastError();
  }
}

TEST(DibImage, TrailingBytesAfterTheFileSizeAreIgnored) {
  std::vector<std::uint8_t> b = makeBmp({1, 1, 24, 40, 0, 0, {}, {}, {kRed}});
  // The file-size field, not the length of the data, decides where the picture ends.
  b.insert(b.end(), {9, 9, 9, 9, 9});
  engine_test::TempDir dir;
  DibImage image;
  ASSERT_TRUE(image.load(dir.write("t.bmp", b).c_str())) << image.lastError();
  EXPECT_TRUE(image.fromFile());
  EXPECT_EQ(pixelsOf(image), std::vector<std::uint32_t>{kRed});
  DibImage fromMemory;
  EXPECT_TRUE(loadBytes(fromMemory, b));
}

TEST(DibImage, LoadFromFile) {
  engine_test::TempDir dir;
  const std::string red = dir.write("red.bmp", makeBmp({1, 1, 24, 40, 0, 0, {}, {}, {kRed}}));
  const std::string blue =
      dir.write("blue.bmp", makeBmp({2, 1, 24, 40, 0, 0, {}, {}, {kBlue, kBlue}}));
  std::vector<std::uint8_t> shortFile = makeBmp({1, 1, 24, 40, 0, 0, {}, {}, {kRed}});
  shortFile.pop_back();
  const std::string cut = dir.write("cut.bmp", shortFile);

  DibImage missing;
  EXPECT_FALSE(missing.load(dir.file("none.bmp").c_str()));
  EXPECT_NE(missing.lastError().find("none.bmp"), std::string::npos);
  DibImage shortOne;
  EXPECT_FALSE(shortOne.load(cut.c_str()));
  EXPECT_NE(shortOne.lastError().find("file-size"), std::string::npos) << shortOne.lastError();
  EXPECT_FALSE(shortOne.isLoaded());

  // A second load is refused and the first picture stays.
  DibImage image;
  ASSERT_TRUE(image.load(red.c_str()));
  EXPECT_FALSE(image.load(blue.c_str()));
  // A damaged file must not disturb the loaded picture either.
  EXPECT_FALSE(image.load(cut.c_str()));
  EXPECT_EQ(image.width(), 1);
  EXPECT_EQ(pixelsOf(image), std::vector<std::uint32_t>{kRed});
  EXPECT_TRUE(image.fromFile());
}

TEST(DibImage, DrawCopiesDirectOrStretched) {
  DibImage image;
  // A 2x2 checkerboard: red and blue above, blue and red below.
  ASSERT_TRUE(loadBytes(image, makeBmp({2, 2, 24, 40, 0, 0, {}, {}, {kRed, kBlue, kBlue, kRed}})));
  engine_test::FakeCanvas canvas(8, 8);
  canvas.log.clear();
  // With no rectangles the whole picture goes to the top left corner at its own size.
  EXPECT_TRUE(image.draw(canvas, nullptr, nullptr));
  // Twice the size of the picture, so each source pixel covers 2x2: canvas (5, 5) shows source (0,
  // 0), and (6, 5) shows source (1, 0).
  const HalfOpenRect dest{4, 4, 8, 8};
  EXPECT_TRUE(image.draw(canvas, &dest, nullptr));
  // Only the top right pixel, which is blue. Counted from the bottom row, the same rectangle would
  // pick red.
  const HalfOpenRect src{1, 0, 2, 1};
  const HalfOpenRect one{0, 6, 1, 7};
  EXPECT_TRUE(image.draw(canvas, &one, &src));
  EXPECT_EQ(canvas.log, (std::vector<std::string>{"image 0,0,2,2 0,0,2,2", "image 4,4,8,8 0,0,2,2",
                                                  "image 0,6,1,7 1,0,2,1"}));
  EXPECT_EQ(canvas.raw(0, 0), kRed);
  EXPECT_EQ(canvas.raw(1, 0), kBlue);
  EXPECT_EQ(canvas.raw(5, 5), kRed);
  EXPECT_EQ(canvas.raw(6, 5), kBlue);
  EXPECT_EQ(canvas.raw(0, 6), kBlue);  // source row 0 is the top row
}

TEST(DibImage, TransparentDrawKeepsOnlyPureBlack) {
  // Black, almost black, red; the picture sits at (1, 1) of a white canvas.
  DibImage image;
  ASSERT_TRUE(loadBytes(image, makeBmp({3, 1, 24, 40, 0, 0, {}, {}, {0x000000, 0x000001, kRed}})));
  // White differs from all three picture colours, so an untouched pixel can be told from a drawn
  // one.
  engine_test::FakeCanvas canvas(5, 3, kWhite);
  const HalfOpenRect dest{1, 1, 4, 2};
  EXPECT_TRUE(image.drawTransparent(canvas, &dest, 0));
  EXPECT_EQ(canvas.raw(1, 1), kWhite);
  // One step away from black is already drawn; the comparison has no tolerance.
  EXPECT_EQ(canvas.raw(2, 1), 0x000001u);
  EXPECT_EQ(canvas.raw(3, 1), kRed);
  EXPECT_EQ(canvas.raw(0, 1), kWhite);
}

TEST(DibImage, MirroredVariantSwapsLeftAndRight) {
  // Left half red, right half blue.
  DibImage image;
  ASSERT_TRUE(loadBytes(
      image,
      makeBmp({4, 2, 24, 40, 0, 0, {}, {}, {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}})));
  for (int round = 0; round < 2; ++round) {  // the second draw reuses the mirrored copy
    engine_test::FakeCanvas canvas(4, 2, kWhite);
    // The last argument selects the variant: 1 is mirrored, 0 is as loaded.
    EXPECT_TRUE(image.drawTransparent(canvas, nullptr, 1));
    EXPECT_EQ(canvas.raw(0, 0), kBlue);
    EXPECT_EQ(canvas.raw(1, 1), kBlue);
    EXPECT_EQ(canvas.raw(2, 0), kRed);
    EXPECT_EQ(canvas.raw(3, 1), kRed);
  }
  // Drawn after the mirrored rounds to show that mirroring leaves the loaded pixels as they were.
  engine_test::FakeCanvas plain(4, 2, kWhite);
  EXPECT_TRUE(image.drawTransparent(plain, nullptr, 0));
  EXPECT_EQ(plain.raw(0, 0), kRed);
  EXPECT_EQ(plain.raw(3, 0), kBlue);
}
