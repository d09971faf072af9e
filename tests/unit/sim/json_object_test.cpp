// The runner's JSON: floats exactly as printf's "%.9g" wrote them (traces made
// before and after compare byte for byte), and every float reads back as itself;
// the same of the browser build's own float writer, run here.
#include "app/sim/json_object.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "app/sim/nine_digit_float.h"

namespace {

std::string formatted(float v) {
  std::string s;
  appendFloat(s, v);
  return s;
}

std::string nineDigits(float v) {
  char buf[kNineDigitFloatMax];
  return std::string(buf, writeNineDigitFloat(v, buf));
}

struct Writer {
  const char* name;
  std::string (*write)(float);
};
constexpr Writer kWriters[] = {{"appendFloat", formatted}, {"writeNineDigitFloat", nineDigits}};

std::string printfFormatted(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

struct FloatCase {
  float value;
  const char* text;
};

// Where %g changes form (exponent below -4 or from 9 up), signed zero, the
// float32 extremes and denormals, and values that are not what they look like.
constexpr FloatCase kFloatCases[] = {
    {0.0f, "0"},
    {-0.0f, "-0"},
    {0.5f, "0.5"},
    {144.0f, "144"},
    {0.1f, "0.100000001"},
    {-460.8f, "-460.799988"},
    {0.001f, "0.00100000005"},
    {1e-4f, "9.99999975e-05"},
    {1e-5f, "9.99999975e-06"},
    {-1.5e-7f, "-1.50000005e-07"},
    {1e8f, "100000000"},
    {123456789.0f, "123456792"},
    {1e9f, "1e+09"},
    {1234567890.0f, "1.23456794e+09"},
    {16777217.0f, "16777216"},
    {std::numeric_limits<float>::max(), "3.40282347e+38"},
    {std::numeric_limits<float>::min(), "1.17549435e-38"},
    {1e-40f, "9.9999461e-41"},
    {std::numeric_limits<float>::denorm_min(), "1.40129846e-45"},
    {5 * std::numeric_limits<float>::denorm_min(), "7.00649232e-45"},
    // Exactly halfway between two nine-digit numbers (513 / 512, 515 / 512):
    // to the even one.
    {1.001953125f, "1.00195312"},
    {1.005859375f, "1.00585938"},
    {9.99999999e9f, "1e+10"},
};

TEST(JsonFloat, WritesWhatPrintfWrote) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    for (const FloatCase& c : kFloatCases) {
      EXPECT_EQ(w.write(c.value), c.text) << "bits " << std::bit_cast<std::uint32_t>(c.value);
    }
  }
}

// Every 40009th bit pattern covers all exponents, both signs and the denormals.
TEST(JsonFloat, MatchesPrintfAndReadsBackAcrossFloats) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    int compared = 0;
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 40009) {
      const float v = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
      if (!std::isfinite(v)) continue;
      const std::string text = w.write(v);
      ASSERT_EQ(text, printfFormatted(v)) << "bits " << bits;
      const float back = std::strtof(text.c_str(), nullptr);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << text;
      ++compared;
    }
    EXPECT_GT(compared, 100000);
  }
}

TEST(JsonObject, KeepsFieldOrderAndSeparatorsAndNests) {
  std::string out = "[";
  JsonObject j(out);
  j.num("frame", 12).real("x", -0.0f).str("state", "TITLE");
  JsonObject inner(j.field("ball"));
  inner.num("inSling", 1).real("vy", 0.5f);
  inner.close();
  j.num("score", -4294967296LL);
  // Longer than any key the runner writes, past the field buffer.
  const std::string longKey(70, 'k');
  j.real(longKey.c_str(), 2.5f).num(longKey.c_str(), 7);
  j.close();
  EXPECT_EQ(out, R"([{"frame":12,"x":-0,"state":"TITLE","ball":{"inSling":1,"vy":0.5},)"
                 R"("score":-4294967296,")" +
                     longKey + R"(":2.5,")" + longKey + R"(":7})");

  std::string empty;
  JsonObject(empty).close();
  EXPECT_EQ(empty, "{}");
}

}  // namespace
