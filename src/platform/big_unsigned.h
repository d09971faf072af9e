// An unsigned integer of 32-bit limbs, low first: the game's one wide
// integer. It writes a float's exact value in decimal (wide enough for a
// float's 24-bit mantissa times 10^53, the smallest denormal's scale, or
// shifted up by 104 bits and times ten, the largest float's tenths), and
// holds the canvas's 128-bit products on targets without a 128-bit type.
// Here beside the interfaces, as game code and the backends both use it.
#pragma once

#include <cstdint>

class BigUnsigned {
 public:
  explicit BigUnsigned(std::uint64_t v)
      : limbs_{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)},
        size_(v >> 32 ? 2 : 1) {}

  bool isZero() const { return size_ == 1 && limbs_[0] == 0; }

  void multiply(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t t = std::uint64_t{limbs_[i]} * m + carry;
      limbs_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }
  // this * m for a 64-bit factor: its two 32-bit halves apart.
  void multiplyWide(std::uint64_t m) {
    BigUnsigned high = *this;
    multiply(static_cast<std::uint32_t>(m));
    high.multiply(static_cast<std::uint32_t>(m >> 32));
    high.shiftLeft(32);
    add(high);
  }
  void add(const BigUnsigned& other) {
    std::uint64_t carry = 0;
    const int n = size_ > other.size_ ? size_ : other.size_;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t t = std::uint64_t{i < size_ ? limbs_[i] : 0u} +
                              (i < other.size_ ? other.limbs_[i] : 0u) + carry;
      limbs_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    size_ = n;
    if (carry) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }
  void shiftLeft(int bits) {
    for (; bits >= 32; bits -= 32) {
      for (int i = size_; i > 0; --i) limbs_[i] = limbs_[i - 1];
      limbs_[0] = 0;
      ++size_;
    }
    if (bits == 0) return;
    limbs_[size_] = 0;
    for (int i = size_; i > 0; --i)
      limbs_[i] = (limbs_[i] << bits) | (limbs_[i - 1] >> (32 - bits));
    limbs_[0] <<= bits;
    if (limbs_[size_]) ++size_;
  }
  // Divides by 10 and returns the remainder.
  std::uint32_t divideByTen() {
    std::uint64_t rest = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const std::uint64_t t = (rest << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(t / 10);
      rest = t % 10;
    }
    while (size_ > 1 && limbs_[size_ - 1] == 0) --size_;
    return static_cast<std::uint32_t>(rest);
  }
  bool bit(int i) const { return i / 32 < size_ && ((limbs_[i / 32] >> (i % 32)) & 1u); }
  bool anyBelow(int i) const {
    for (int k = 0; k < i / 32 && k < size_; ++k) {
      if (limbs_[k]) return true;
    }
    return i / 32 < size_ && (limbs_[i / 32] & ((1u << (i % 32)) - 1u));
  }
  // The bits from `from` up, or UINT32_MAX when they need more than 32 bits.
  std::uint32_t bitsFrom(int from) const {
    std::uint64_t v = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const int shift = i * 32 - from;
      if (shift >= 32) {
        if (limbs_[i]) return UINT32_MAX;
        continue;
      }
      if (shift <= -32) break;
      const std::uint64_t limb = limbs_[i];
      v |= shift >= 0 ? limb << shift : limb >> -shift;
    }
    return v > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(v);
  }

 private:
  std::uint32_t limbs_[10] = {};
  int size_;
};
