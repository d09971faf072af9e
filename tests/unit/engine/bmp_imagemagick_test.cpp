// Cross-checks the .bmp reader against an independent decoder: ImageMagick
// writes pictures of every kind the reader supports, decodes them itself to
// raw RGB, and the reader must produce exactly the same pixels.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/dib_image.h"
#include "engine_fakes.h"

namespace {

// Has ImageMagick's convert generate a 19x13 picture for each row of a table, decodes the file
// with both convert and DibImage, and compares the two results pixel by pixel. Header fields are
// read back first, so a case cannot pass on a file of another kind than its row states. Where a
// row asks for it, the bytes are then rewritten into a variant and stored under the same path,
// which has to happen before either decoder opens the file. Without convert on the machine the
// test is skipped.
std::string runAndCapture(const std::string& command) {
  std::string out;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 512> chunk{};
  std::size_t n = 0;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) out.append(chunk.data(), n);
  ::pclose(pipe);
  return out;
}

bool haveImageMagick() {
  // Looks for the name in the output, so an unrelated program called convert does not count. A
  // failed popen gives an empty string and ends in false as well.
  return runAndCapture("convert -version 2>/dev/null").find("ImageMagick") != std::string::npos;
}

std::vector<std::uint8_t> readAll(const std::string& path) {
  // A file that cannot be opened gives an empty vector; the size assertions in the test catch
  // that.
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  // Little-endian, as BMP stores its numbers. The caller must make sure that at + 3 lies inside b.
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Rewrites a bottom-up file with a 40-byte (or longer) header as the same
// picture stored top-down: rows reversed, height negated.
std::vector<std::uint8_t> toTopDown(std::vector<std::uint8_t> b, std::size_t rowsOffset,
                                    std::size_t stride) {
  const std::int32_t height = static_cast<std::int32_t>(u32At(b, 22));
  // The rows are copied first because b is overwritten from the top while later steps still need
  // its old rows.
  std::vector<std::uint8_t> rows(b.begin() + static_cast<std::ptrdiff_t>(rowsOffset), b.end());
  for (std::int32_t r = 0; r < height; ++r) {
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>((height - 1 - r) *
                                                           static_cast<std::int32_t>(stride)),
                stride, b.begin() + static_cast<std::ptrdiff_t>(rowsOffset + r * stride));
  }
  // Height 13 becomes 0xFFFFFFF3, stored as the bytes F3 FF FF FF.
  const std::uint32_t negated = static_cast<std::uint32_t>(-height);
  for (int k = 0; k < 4; ++k) b[22 + k] = static_cast<std::uint8_t>(negated >> (8 * k));
  return b;
}

// The same picture with a 40-byte header and its masks right after it,
// from a file with a longer header (convert itself writes bit fields only
// with the longer headers).
std::vector<std::uint8_t> toShortHeader(const std::vector<std::uint8_t>& b) {
  const std::size_t headerSize = u32At(b, 14);
  std::vector<std::uint8_t> out(b.begin(), b.begin() + 14 + 40);
  // Longer headers hold the masks at their own offset 40, the same file offset 54 at which a
  // 40-byte header expects them to follow.
  out.insert(out.end(), b.begin() + 14 + 40, b.begin() + 14 + 52);  // the three masks
  // Takes the rows to start right after the long header, so this suits only pictures without a
  // palette.
  out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(14 + headerSize), b.end());
  auto set32 = [&out](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
  };
  // Three fields must follow the move: the file size, the offset of the rows (138 becomes 66 for a
  // 124-byte header) and the header size. The compression field stays 3, which is what announces
  // the masks.
  set32(2, static_cast<std::uint32_t>(out.size()));
  set32(10, 14 + 52);
  set32(14, 40);
  return out;
}

enum class Rewrite { None, TopDown, ShortHeader };

struct Case {
  const char* name;
  // Has to end in a format prefix such as BMP3:, since the path is appended without a space.
  const char* options;  // between the generated picture and the output file
  int headerSize;       // as convert writes it
  int bitsPerPixel;
  // Not compared for 12-byte headers, which have no such field.
  std::uint32_t compression;
  Rewrite rewrite;
};

}  // namespace

TEST(BmpImageMagick, DecodesLikeImageMagick) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const Case cases[] = {
      {"24-bit, 40-byte header", "-alpha off -type truecolor BMP3:", 40, 24, 0, Rewrite::None},
      {"24-bit, 124-byte header", "-alpha off -type truecolor BMP:", 124, 24, 0, Rewrite::None},
      {"24-bit, core header", "-alpha off -type truecolor BMP2:", 12, 24, 0, Rewrite::None},
      {"32-bit", "-alpha set -define bmp3:alpha=true BMP3:", 40, 32, 0, Rewrite::None},
      {"32-bit fields, 124-byte header", "-alpha set BMP:", 124, 32, 3, Rewrite::None},
      {"16-bit 5-6-5 fields", "-alpha off -define bmp:subtype=RGB565 BMP:", 124, 16, 3,
       Rewrite::None},
      {"16-bit 5-5-5 fields", "-alpha off -define bmp:subtype=RGB555 BMP:", 124, 16, 3,
       Rewrite::None},
      {"16-bit 5-6-5 fields, 40-byte header", "-alpha off -define bmp:subtype=RGB565 BMP:", 124, 16,
       3, Rewrite::ShortHeader},
      {"32-bit fields, 40-byte header", "-alpha set BMP:", 124, 32, 3, Rewrite::ShortHeader},
      {"8-bit palette", "-type palette -compress none BMP3:", 40, 8, 0, Rewrite::None},
      {"4-bit palette", "-colors 16 -type palette -compress none BMP3:", 40, 4, 0, Rewrite::None},
      {"1-bit palette", "-colors 2 -type palette -compress none BMP3:", 40, 1, 0, Rewrite::None},
      {"8-bit, core header", "-type palette BMP2:", 12, 8, 0, Rewrite::None},
      {"4-bit, core header", "-colors 16 -type palette BMP2:", 12, 4, 0, Rewrite::None},
      {"24-bit top-down", "-alpha off -type truecolor BMP3:", 40, 24, 0, Rewrite::TopDown},
      {"8-bit top-down", "-type palette -compress none BMP3:", 40, 8, 0, Rewrite::TopDown},
      {"1-bit top-down", "-colors 2 -type palette -compress none BMP3:", 40, 1, 0,
       Rewrite::TopDown},
  };
  engine_test::TempDir dir;
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bmp = dir.file("case" + std::to_string(index) + ".bmp");
    const std::string raw = dir.file("case" + std::to_string(index) + ".rgb");
    ++index;
    // An odd size exercises row padding; plasma gives many colours.
    const std::string make =
        "convert -seed 7 -size 19x13 plasma:fractal " + std::string(c.options) + bmp;
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    std::vector<std::uint8_t> bytes = readAll(bmp);
    // 34 bytes reach to the end of the compression field at offset 30, the furthest one read
    // below.
    ASSERT_GE(bytes.size(), 34u);
    ASSERT_EQ(u32At(bytes, 14), static_cast<std::uint32_t>(c.headerSize))
        << "convert wrote another header";
    // The bit count sits 10 bytes into a 12-byte header but 14 bytes into the longer ones. Its low
    // byte is enough for depths up to 32.
    const int bpp = c.headerSize == 12 ? bytes[24] : bytes[28];
    ASSERT_EQ(bpp, c.bitsPerPixel) << "convert wrote another depth";
    if (c.headerSize != 12) {
      ASSERT_EQ(u32At(bytes, 30), c.compression) << "convert wrote another compression";
    }
    if (c.rewrite != Rewrite::None) {
      // Rows are padded to 4 bytes: 19 pixels of 24 bits are 456 bits, (456 + 31) / 32 * 4 = 60
      // bytes, 57 of them pixels.
      const std::size_t stride = (19u * static_cast<std::size_t>(bpp) + 31) / 32 * 4;
      bytes = c.rewrite == Rewrite::TopDown ? toTopDown(bytes, u32At(bytes, 10), stride)
                                            : toShortHeader(bytes);
      // The temporary stream closes at the end of this statement, so the bytes are written out
      // before convert reads the file.
      std::ofstream(bmp, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    const std::string decode = "convert " + bmp + " -depth 8 rgb:" + raw;
    ASSERT_EQ(std::system(decode.c_str()), 0) << decode;
    const std::vector<std::uint8_t> expected = readAll(raw);
    // Three bytes per pixel and no alpha, even for the 32-bit cases.
    ASSERT_EQ(expected.size(), 19u * 13u * 3u);

    DibImage image;
    ASSERT_TRUE(image.load(bmp.c_str())) << image.lastError();
    ASSERT_EQ(image.width(), 19);
    ASSERT_EQ(image.height(), 13);
    const ImageView view = image.view();
    int mismatches = 0;
    // Stops after five mismatches, so a wholly wrong picture does not flood the log.
    for (int i = 0; i < 19 * 13 && mismatches < 5; ++i) {
      // Packs to 0x00RRGGBB. The top byte must be zero in the view too, so alpha left in it would
      // count as a mismatch.
      const std::uint32_t want = (std::uint32_t{expected[3 * i]} << 16) |
                                 (std::uint32_t{expected[3 * i + 1]} << 8) | expected[3 * i + 2];
      if (view.pixels[i] != want) {
        ++mismatches;
        ADD_FAILURE() << "pixel " << i % 19 << "," << i / 19 << ": ours " << std::hex
                      << view.pixels[i] << ", ImageMagick's " << want;
      }
    }
  }
}
