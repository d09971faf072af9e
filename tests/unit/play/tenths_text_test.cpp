#include "play/tenths_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

std::string tenths(float v) {
  char out[64];
  const int length = formatTenths(out, sizeof out, v);
  EXPECT_EQ(length, static_cast<int>(std::string(out).size()));
  return out;
}

}  // namespace

// The float's exact binary value decides: only values that are exactly half
// way (31.25, 0.75) round away from zero; 31.35f is 31.350000381... and 99.95f
// 99.949996948..., so they round as their binary values say, not as their
// decimal spelling suggests.
TEST(TenthsText, ExactHalvesRoundAwayFromZero) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {31.25f, "31.3"},
      {-31.25f, "-31.3"},
      {0.75f, "0.8"},
      {0.25f, "0.3"},
      {2.5f, "2.5"},
      {31.35f, "31.4"},
      {99.95f, "99.9"},
      {0.05f, "0.1"},
      {-0.05f, "-0.1"},
      {0.04999f, "0.0"},
      {100.0f, "100.0"},
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {-0.01f, "-0.0"},
      {66.666664f, "66.7"},
      {1e-40f, "0.0"},
      {16777216.0f, "16777216.0"},
      {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440.0"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(tenths(c.value), c.text) << c.value;
}

TEST(TenthsText, CutsShortToTheBufferLikeSnprintf) {
  char out[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(formatTenths(out, sizeof out, 31.25f), 4);
  EXPECT_STREQ(out, "31.");
  EXPECT_EQ(formatTenths(out, 0, 31.25f), 4);
  EXPECT_EQ(out[0], '3');
}
