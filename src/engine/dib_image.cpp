#include "engine/dib_image.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/file_system.h"

// What this reader accepts:
// - a 14-byte file header: "BM", both reserved words 0, and a file-size field
//   with at least that many bytes in the file. Bytes beyond the file size are
//   ignored (only file size - 14 bytes are read after the header), as the
//   pixel-row offset is never consulted either.
// - an info header of 40 bytes (or 108 / 124, whose first 40 bytes have the
//   same layout), uncompressed, or with bit-field masks at 16 or 32 bits per
//   pixel; or the 12-byte core header.
// - 1, 4 and 8 bits per pixel through a colour table of at most 256 entries,
//   16 (5-5-5 or masks), 24 and 32 (X-R-G-B or masks).
// - bottom-up rows (positive height) and top-down rows (negative height in
//   the 40-byte layout), both decoded the right way up.
// Anything else, and any file too short for its header, colour table and
// pixel rows, is refused with a message in lastError().

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr int kMaxSide = 16384;
// Decoded, a picture costs 4 bytes a pixel: 64 M pixels (256 MB) is far past
// any art the game draws in its 288 x 576 window, and keeps a small file that
// declares a huge picture from costing gigabytes.
constexpr std::int64_t kMaxPixels = std::int64_t{64} << 20;
// The largest data block a picture within kMaxSide can need, with room for
// the biggest header, masks and colour table.
constexpr std::uint64_t kMaxDataSize =
    124 + 12 + 256 * 4 + std::uint64_t{kMaxSide} * ((std::uint64_t{kMaxSide} * 32 + 31) / 32 * 4);

std::uint16_t u16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t i32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(u32(p));
}

// Checks the 14-byte file header and gives the size of the data block after it.
bool checkFileHeader(const std::uint8_t* h, std::uint32_t& dataSize, std::string& error) {
  if (u16(h) != 0x4D42) {
    error = "not a .bmp file (it does not start with \"BM\")";
    return false;
  }
  if (u16(h + 6) != 0 || u16(h + 8) != 0) {
    error = "reserved words of the file header are not zero";
    return false;
  }
  const std::uint32_t fileSize = u32(h + 2);
  if (fileSize < kFileHeaderSize + 12) {
    error = "file-size field (" + std::to_string(fileSize) + ") leaves no room for an info header";
    return false;
  }
  if (fileSize - kFileHeaderSize > kMaxDataSize) {
    error =
        "file-size field (" + std::to_string(fileSize) + ") is larger than any picture read here";
    return false;
  }
  dataSize = fileSize - static_cast<std::uint32_t>(kFileHeaderSize);
  return true;
}

// One colour channel given by a bit mask, widened to 8 bits by repeating its
// bits (5 bits abcde become abcdeabc).
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  explicit Channel(std::uint32_t m = 0) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    bits = std::bit_width(m >> shift);
  }
  std::uint32_t operator()(std::uint32_t pixel) const {
    if (bits == 0) return 0;
    const std::uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return (v >> (bits - 8)) & 0xFF;
    std::uint32_t out = 0;
    for (int filled = 0; filled < 8; filled += bits) {
      const int s = 8 - filled - bits;
      out |= s >= 0 ? v << s : v >> -s;
    }
    return out & 0xFF;
  }
};

struct Layout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bitsPerPixel = 0;
  std::int64_t colourCount = 0;
  bool coreHeader = false;
  bool bitFields = false;
  std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue
  std::size_t tableOffset = 0;
  std::size_t tableEntries = 0;
  std::size_t rowsOffset = 0;
  std::size_t stride = 0;
};

// The info header's fields that the layout is worked out from.
struct InfoHeader {
  std::uint32_t size = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative: rows stored top row first
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;
};

bool isIndexed(int bitsPerPixel) {
  return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8;
}

bool readInfoHeader(const std::vector<std::uint8_t>& data, InfoHeader& h, Layout& l,
                    std::string& error) {
  const std::uint8_t* d = data.data();
  const std::size_t n = data.size();
  if (n < 4) {
    error = "data ends inside the info header";
    return false;
  }
  h.size = u32(d);
  if (h.size != 12 && h.size != 40 && h.size != 108 && h.size != 124) {
    error =
        "info header of " + std::to_string(h.size) + " bytes (only 12, 40, 108 and 124 are read)";
    return false;
  }
  if (n < h.size) {
    error = "data ends inside the " + std::to_string(h.size) + "-byte info header";
    return false;
  }
  if (h.size == 12) {
    l.coreHeader = true;
    h.width = u16(d + 4);
    h.height = u16(d + 6);
    l.bitsPerPixel = u16(d + 10);
  } else {
    h.width = i32(d + 4);
    h.height = i32(d + 8);
    l.bitsPerPixel = u16(d + 14);
    h.compression = u32(d + 16);
    h.coloursUsed = u32(d + 32);
  }
  return true;
}

// The depth is one this reader decodes and the size is within its limits.
bool checkPicture(const InfoHeader& h, Layout& l, std::string& error) {
  const int bpp = l.bitsPerPixel;
  const bool supported = isIndexed(bpp) || bpp == 24 || (!l.coreHeader && (bpp == 16 || bpp == 32));
  if (!supported) {
    error = std::to_string(bpp) + " bits per pixel are not supported";
    return false;
  }
  std::int64_t width = h.width, height = h.height;
  if (width <= 0 || height == 0) {
    error = "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return false;
  }
  l.topDown = height < 0;
  if (height < 0) height = -height;
  if (width > kMaxSide || height > kMaxSide) {
    error = "picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels is larger than " + std::to_string(kMaxSide) + " on a side";
    return false;
  }
  if (width * height > kMaxPixels) {
    error = "picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels is larger than " + std::to_string(kMaxPixels >> 20) + " M pixels";
    return false;
  }
  l.width = static_cast<int>(width);
  l.height = static_cast<int>(height);
  return true;
}

// The red, green and blue masks of 16- and 32-bit pictures, given or implied;
// afterHeader moves past masks stored after a 40-byte header.
bool readColourMasks(const std::vector<std::uint8_t>& data, const InfoHeader& h, Layout& l,
                     std::size_t& afterHeader, std::string& error) {
  const int bpp = l.bitsPerPixel;
  if (h.compression == 3 && (bpp == 16 || bpp == 32)) {
    l.bitFields = true;
    // The 40-byte header keeps its masks just after it; the longer ones inside.
    if (h.size == 40) afterHeader += 12;
    if (data.size() < 52) {
      error = "data ends inside the colour masks";
      return false;
    }
    l.masks[0] = u32(data.data() + 40);
    l.masks[1] = u32(data.data() + 44);
    l.masks[2] = u32(data.data() + 48);
  } else if (h.compression != 0) {
    error =
        "compressed picture (compression " + std::to_string(h.compression) + ") is not supported";
    return false;
  } else if (bpp == 16) {
    l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
  } else if (bpp == 32) {
    l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF;
  }
  return true;
}

// Where the colour table and the pixel rows lie, and that the data holds them.
bool placeTableAndRows(std::size_t n, const InfoHeader& h, std::size_t afterHeader, Layout& l,
                       std::string& error) {
  const int bpp = l.bitsPerPixel;
  l.colourCount = h.coloursUsed != 0 ? std::int64_t{h.coloursUsed} : std::int64_t{1} << bpp;
  l.tableOffset = afterHeader;
  if (isIndexed(bpp)) {
    if (l.colourCount > 256) {
      error = "colour table of " + std::to_string(l.colourCount) + " entries (at most 256)";
      return false;
    }
    l.tableEntries = static_cast<std::size_t>(l.colourCount);
  }
  const std::size_t entrySize = l.coreHeader ? 3 : 4;
  l.rowsOffset = l.tableOffset + l.tableEntries * entrySize;
  l.stride = (static_cast<std::size_t>(l.width) * static_cast<std::size_t>(bpp) + 31) / 32 * 4;
  const std::uint64_t needed =
      std::uint64_t{l.rowsOffset} + std::uint64_t{l.stride} * static_cast<std::uint64_t>(l.height);
  if (n < needed) {
    error = "data holds " + std::to_string(n) +
            " bytes, header, colour table and pixel rows need " + std::to_string(needed);
    return false;
  }
  return true;
}

bool readLayout(const std::vector<std::uint8_t>& data, Layout& l, std::string& error) {
  InfoHeader h;
  if (!readInfoHeader(data, h, l, error) || !checkPicture(h, l, error)) return false;
  std::size_t afterHeader = h.size;
  if (!readColourMasks(data, h, l, afterHeader, error)) return false;
  return placeTableAndRows(data.size(), h, afterHeader, l, error);
}

void decodeRows(const std::vector<std::uint8_t>& data, const Layout& l,
                const std::vector<std::uint32_t>& palette, std::vector<std::uint32_t>& pixels) {
  const int w = l.width, h = l.height;
  pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  const Channel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
  auto lookup = [&palette](std::uint32_t index) {
    // An index past a short colour table reads as black.
    return index < palette.size() ? palette[index] : 0u;
  };
  for (int fileRow = 0; fileRow < h; ++fileRow) {
    const std::uint8_t* row =
        data.data() + l.rowsOffset + l.stride * static_cast<std::size_t>(fileRow);
    const int y = l.topDown ? fileRow : h - 1 - fileRow;
    std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    switch (l.bitsPerPixel) {
      case 1:
        for (int x = 0; x < w; ++x) out[x] = lookup((row[x >> 3] >> (7 - (x & 7))) & 1u);
        break;
      case 4:
        for (int x = 0; x < w; ++x) out[x] = lookup((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu);
        break;
      case 8:
        for (int x = 0; x < w; ++x) out[x] = lookup(row[x]);
        break;
      case 16:
        for (int x = 0; x < w; ++x) {
          const std::uint32_t v = u16(row + 2 * x);
          out[x] = (red(v) << 16) | (green(v) << 8) | blue(v);
        }
        break;
      case 24:
        for (int x = 0; x < w; ++x) {
          const std::uint8_t* p = row + 3 * x;
          out[x] = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
        }
        break;
      case 32:
        for (int x = 0; x < w; ++x) {
          const std::uint32_t v = u32(row + 4 * x);
          out[x] = (red(v) << 16) | (green(v) << 8) | blue(v);
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace

bool DibImage::adopt(std::vector<std::uint8_t>&& data) {
  Layout l;
  std::string error;
  if (!readLayout(data, l, error)) {
    lastError_ = error;
    return false;
  }
  std::vector<std::uint32_t> palette;
  const std::size_t entrySize = l.coreHeader ? 3 : 4;
  palette.reserve(l.tableEntries);
  for (std::size_t i = 0; i < l.tableEntries; ++i) {
    const std::uint8_t* e = data.data() + l.tableOffset + i * entrySize;
    palette.push_back((std::uint32_t{e[2]} << 16) | (std::uint32_t{e[1]} << 8) | e[0]);
  }
  std::vector<std::uint32_t> pixels;
  decodeRows(data, l, palette, pixels);

  data_ = std::move(data);
  palette_ = std::move(palette);
  pixels_ = std::move(pixels);
  // Checked once here: drawing a picture with no black pixel black-keyed
  // changes every pixel it covers, just as an opaque copy does.
  opaque_ = std::none_of(pixels_.begin(), pixels_.end(),
                         [](std::uint32_t p) { return (p & 0x00FFFFFFu) == 0 || (p >> 24) != 0; });
  mirrored_.clear();
  width_ = l.width;
  height_ = l.height;
  bitsPerPixel_ = l.bitsPerPixel;
  colourCount_ =
      static_cast<int>(std::min<std::int64_t>(l.colourCount, std::numeric_limits<int>::max()));
  rowsOffset_ = l.rowsOffset;
  lastError_.clear();
  return true;
}

bool DibImage::loadFromMemory(const std::uint8_t* bytes, std::size_t size) {
  if (isLoaded()) {
    lastError_ = "a picture is already loaded";
    return false;
  }
  if (!bytes || size < kFileHeaderSize) {
    lastError_ = "shorter than the 14-byte file header";
    return false;
  }
  std::uint32_t dataSize = 0;
  if (!checkFileHeader(bytes, dataSize, lastError_)) return false;
  if (size - kFileHeaderSize < dataSize) {
    lastError_ = "file holds " + std::to_string(size) + " bytes, its file-size field says " +
                 std::to_string(dataSize + kFileHeaderSize);
    return false;
  }
  std::vector<std::uint8_t> data(bytes + kFileHeaderSize, bytes + kFileHeaderSize + dataSize);
  return adopt(std::move(data));
}

bool DibImage::load(const char* path) {
  if (isLoaded()) {
    lastError_ = "a picture is already loaded";
    return false;
  }
  const std::string name = path ? path : "";
  OpenFailure failure;
  std::FILE* file = openRegularFile(path, &failure);
  if (!file) {
    lastError_ = name + ": cannot be opened (" + failure.reason + ")";
    return false;
  }
  std::uint8_t header[kFileHeaderSize];
  std::uint32_t dataSize = 0;
  std::string error;
  bool ok = std::fread(header, 1, kFileHeaderSize, file) == kFileHeaderSize;
  if (!ok) error = "shorter than the 14-byte file header";
  if (ok) ok = checkFileHeader(header, dataSize, error);
  std::vector<std::uint8_t> data;
  if (ok) {
    // Read in pieces, so that a file-size field larger than the file costs no
    // more memory than the file itself.
    constexpr std::size_t kChunk = 1 << 16;
    while (data.size() < dataSize) {
      const std::size_t want = std::min<std::size_t>(kChunk, dataSize - data.size());
      const std::size_t had = data.size();
      data.resize(had + want);
      const std::size_t got = std::fread(data.data() + had, 1, want, file);
      data.resize(had + got);
      if (got < want) break;
    }
    if (data.size() < dataSize) {
      ok = false;
      error = "file holds " + std::to_string(data.size() + kFileHeaderSize) +
              " bytes, its file-size field says " + std::to_string(dataSize + kFileHeaderSize);
    }
  }
  std::fclose(file);
  if (!ok) {
    lastError_ = name + ": " + error;
    return false;
  }
  if (!adopt(std::move(data))) {
    lastError_ = name + ": " + lastError_;
    return false;
  }
  fromFile_ = true;
  return true;
}

int DibImage::width() const {
  return isLoaded() ? width_ : 0;
}
int DibImage::height() const {
  return isLoaded() ? height_ : 0;
}
HalfOpenRect DibImage::bounds() const {
  return HalfOpenRect{0, 0, width(), height()};
}
int DibImage::bitsPerPixel() const {
  return isLoaded() ? bitsPerPixel_ : -1;
}
int DibImage::colourCount() const {
  return isLoaded() ? colourCount_ : -1;
}
const std::uint8_t* DibImage::pixelRows() const {
  return isLoaded() ? data_.data() + rowsOffset_ : nullptr;
}

ImageView DibImage::view() const {
  if (!isLoaded()) return ImageView{};
  return ImageView{pixels_.data(), width_, height_};
}

bool DibImage::draw(Canvas& canvas, const HalfOpenRect* dest, const HalfOpenRect* src) const {
  if (!isLoaded()) return false;
  const HalfOpenRect whole = bounds();
  // The decoded pixels are already top row first, so the source rectangle
  // needs no flipping; the canvas copies directly or stretches by size.
  canvas.drawImage(view(), dest ? *dest : whole, src ? *src : whole);
  return true;
}

bool DibImage::drawTransparent(Canvas& canvas, const HalfOpenRect* dest, int variant) {
  if (!isLoaded()) return false;
  const HalfOpenRect whole = bounds();
  const HalfOpenRect& at = dest ? *dest : whole;
  // Only the position of dest counts: the whole picture is drawn there.
  if (variant != 1) {
    canvas.drawTransparent(view(), at.left, at.top);
    return true;
  }
  if (mirrored_.empty()) {
    mirrored_.resize(pixels_.size());
    const std::size_t w = static_cast<std::size_t>(width_);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y) {
      std::reverse_copy(pixels_.begin() + static_cast<std::ptrdiff_t>(y * w),
                        pixels_.begin() + static_cast<std::ptrdiff_t>((y + 1) * w),
                        mirrored_.begin() + static_cast<std::ptrdiff_t>(y * w));
    }
  }
  canvas.drawTransparent(ImageView{mirrored_.data(), width_, height_}, at.left, at.top);
  return true;
}
