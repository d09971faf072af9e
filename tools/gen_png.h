// Writing an 8-bit RGBA .png, for the icons the desktop's menus and the page
// show. Each row is filtered by its left neighbour (Sub) and the whole is
// deflated in one block of the fixed Huffman codes with a simple LZ77 match
// search: most of an icon is see-through or smooth, which that packs well
// (the page's largest icon under a sixth of its raw size), and no
// compression library is needed at build time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gen_file.h"

namespace gen {

namespace png {

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
inline void chunk(std::vector<std::uint8_t>& out, const char* type,
                  const std::vector<std::uint8_t>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, crc32(out.data() + start, out.size() - start));
}

// Bits into a deflate stream, the first bit in the lowest bit of each byte.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  // value's low n bits, lowest first (extra bits, the block header).
  void bits(std::uint32_t value, int n) {
    for (int i = 0; i < n; ++i) bit((value >> i) & 1u);
  }
  // A Huffman code of n bits, its highest bit first.
  void code(std::uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i) bit((value >> i) & 1u);
  }
  void flush() {
    if (used_) out_.push_back(current_);
    current_ = 0;
    used_ = 0;
  }

 private:
  void bit(std::uint32_t b) {
    current_ |= static_cast<std::uint8_t>(b << used_);
    if (++used_ == 8) flush();
  }
  std::vector<std::uint8_t>& out_;
  std::uint8_t current_ = 0;
  int used_ = 0;
};

// A literal byte or a length symbol (256 and up) in the fixed codes.
inline void fixedSymbol(BitWriter& w, int symbol) {
  if (symbol < 144)
    w.code(0x30 + symbol, 8);
  else if (symbol < 256)
    w.code(0x190 + symbol - 144, 9);
  else if (symbol < 280)
    w.code(symbol - 256, 7);
  else
    w.code(0xC0 + symbol - 280, 8);
}

// The deflate tables: each length and distance code's base and extra bits.
inline constexpr int kLengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
inline constexpr int kDistanceBase[] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
inline constexpr int kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

inline void fixedMatch(BitWriter& w, int length, int distance) {
  int l = 28;
  while (kLengthBase[l] > length) --l;
  fixedSymbol(w, 257 + l);
  w.bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
  int d = 29;
  while (kDistanceBase[d] > distance) --d;
  w.code(static_cast<std::uint32_t>(d), 5);
  w.bits(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// A zlib stream of one fixed-code deflate block: at each place the longest
// match among the last few places that began with the same three bytes,
// within the 32 KiB window, else the literal byte.
inline std::vector<std::uint8_t> deflateZlib(const std::vector<std::uint8_t>& raw) {
  constexpr std::size_t kWindow = 32768, kMaxLength = 258, kMinLength = 3;
  constexpr int kTries = 32;
  constexpr std::size_t kNone = SIZE_MAX;
  std::vector<std::uint8_t> z = {0x78, 0x01};
  BitWriter w(z);
  w.bits(1, 1);  // the last block
  w.bits(1, 2);  // fixed Huffman codes
  std::vector<std::size_t> head(1 << 15, kNone), previous(raw.size(), kNone);
  auto hashAt = [&](std::size_t i) {
    return ((raw[i] << 10) ^ (raw[i + 1] << 5) ^ raw[i + 2]) & 0x7FFF;
  };
  auto insert = [&](std::size_t i) {
    if (i + kMinLength > raw.size()) return;
    const std::size_t h = hashAt(i);
    previous[i] = head[h];
    head[h] = i;
  };
  std::size_t i = 0;
  while (i < raw.size()) {
    std::size_t bestLength = 0, bestDistance = 0;
    if (i + kMinLength <= raw.size()) {
      const std::size_t limit = std::min(kMaxLength, raw.size() - i);
      std::size_t candidate = head[hashAt(i)];
      for (int t = 0; t < kTries && candidate != kNone && i - candidate <= kWindow; ++t) {
        std::size_t n = 0;
        while (n < limit && raw[candidate + n] == raw[i + n]) ++n;
        if (n > bestLength) {
          bestLength = n;
          bestDistance = i - candidate;
          if (n == limit) break;
        }
        candidate = previous[candidate];
      }
    }
    if (bestLength >= kMinLength) {
      fixedMatch(w, static_cast<int>(bestLength), static_cast<int>(bestDistance));
      for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      fixedSymbol(w, raw[i]);
      insert(i);
      ++i;
    }
  }
  fixedSymbol(w, 256);  // end of the block
  w.flush();
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, b << 16 | a);
  return z;
}

}  // namespace png

// Writes ARGB8888 pixels (straight alpha, rows top-down) as a .png file.
inline bool writePng(const std::string& path, int width, int height,
                     const std::vector<std::uint32_t>& argb) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  png::put32(header, static_cast<std::uint32_t>(width));
  png::put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters
  png::chunk(out, "IHDR", header);
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(height) * (1 + 4 * width));
  for (int y = 0; y < height; ++y) {
    raw.push_back(1);  // filter: Sub, each byte less the one a pixel to its left
    std::uint8_t left[4] = {0, 0, 0, 0};
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
      const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(p >> 16),
                                    static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
                                    static_cast<std::uint8_t>(p >> 24)};
      for (int c = 0; c < 4; ++c) {
        raw.push_back(static_cast<std::uint8_t>(rgba[c] - left[c]));
        left[c] = rgba[c];
      }
    }
  }
  png::chunk(out, "IDAT", png::deflateZlib(raw));
  png::chunk(out, "IEND", {});
  return writeFile(path, out.data(), out.size());
}

}  // namespace gen
