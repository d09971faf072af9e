#include "engine/portable_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace {

// Same bits, so that -0 differs from +0; any NaN matches any NaN.
::testing::AssertionResult sameFloat(float actual, float expected) {
  if (std::bit_cast<std::uint32_t>(actual) == std::bit_cast<std::uint32_t>(expected) ||
      (actual != actual && expected != expected)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << std::hexfloat << actual << " instead of " << expected;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// The expected values are the exact sine and cosine rounded to the nearest
// float, computed with 300-bit arithmetic. The first rows are arguments whose
// values lie so near a point half way between two floats that a double
// evaluation cannot round them; then multiples of pi/2 (where the reduction
// must keep its bits), huge and tiny arguments.
TEST(PortableMath, SinAndCosAreCorrectlyRounded) {
  struct Case {
    float x, sin, cos;
  };
  const Case cases[] = {
      {0x1.01a84cp-1f, 0x1.edd694p-2f, 0x1.c0867ap-1f},
      {0x1.440c3ap-1f, 0x1.2ed7cep-1f, 0x1.9cd4f4p-1f},
      {0x1.4fd68p-1f, 0x1.3844b4p-1f, 0x1.95bfcep-1f},
      {0x1.894b14p-1f, 0x1.63bdbp-1f, 0x1.703a8cp-1f},
      {0x1.91b9d4p-1f, 0x1.69c1d6p-1f, 0x1.6a51eap-1f},
      {0x1.0d67a4p+0f, 0x1.bcb8aap-1f, 0x1.fb69a6p-2f},
      {0x1.2561d8p+0f, 0x1.d27ffcp-1f, 0x1.a600fcp-2f},
      {0x1.544ce4p+0f, 0x1.f12464p-1f, 0x1.e9cb66p-3f},
      {0x1.921fb6p+0f, 1.0f, -0x1.777a5cp-25f},
      {0x1.921fb6p+1f, -0x1.777a5cp-24f, -1.0f},
      {0x1.921fb6p+2f, 0x1.777a5cp-23f, 1.0f},
      {-0x1.921fb6p+3f, -0x1.777a5cp-22f, 1.0f},
      {0x1.5fdbbep+3f, -1.0f, -0x1.3774eep-22f},
      {0x1.e8p+6f, 0x1.feaeaap-2f, -0x1.bbc8e6p-1f},
      {0x1.81c3ep+13f, -0x1.d6ca6p-1f, -0x1.927e5ep-2f},
      {0x1.2a5f1p+29f, 0x1.cfb894p-1f, 0x1.b21506p-2f},
      {0x1.f380e2p+96f, 0x1.f93b04p-1f, 0x1.4bee3ep-3f},
      {0x1.fffffep+127f, -0x1.0b3366p-1f, 0x1.b4bf2cp-1f},
      {0x1p-20f, 0x1p-20f, 1.0f},
      {0x1p-140f, 0x1p-140f, 1.0f},
      {0.0f, 0.0f, 1.0f},
      {-0.0f, -0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(sameFloat(portable::sin(c.x), c.sin)) << "sin " << std::hexfloat << c.x;
    EXPECT_TRUE(sameFloat(portable::cos(c.x), c.cos)) << "cos " << std::hexfloat << c.x;
    // sin is odd, cos even, for every argument.
    EXPECT_TRUE(sameFloat(portable::sin(-c.x), -c.sin)) << "sin " << std::hexfloat << -c.x;
    EXPECT_TRUE(sameFloat(portable::cos(-c.x), c.cos)) << "cos " << std::hexfloat << -c.x;
  }
  for (float x : {kInf, -kInf, kNan}) {
    EXPECT_TRUE(sameFloat(portable::sin(x), kNan));
    EXPECT_TRUE(sameFloat(portable::cos(x), kNan));
  }
}

TEST(PortableMath, Atan2IsCorrectlyRoundedWithTheCLibrarySpecialCases) {
  struct Case {
    float y, x, expected;
  };
  const float pi = 0x1.921fb6p+1f;
  const float halfPi = 0x1.921fb6p+0f;
  const Case cases[] = {
      // Near half way between two floats, as in the sine table.
      {0x1.35a016p+0f, 3.0f, 0x1.886c58p-2f},
      {-7.0f, 0x1.b50d0ep+0f, -0x1.54e23p+0f},
      {-7.0f, 0x1.c0a32p+0f, -0x1.5352dcp+0f},
      {-7.0f, 0x1.51db12p+1f, -0x1.35d066p+0f},
      // One per quadrant and octant.
      {1.0f, 1.0f, 0x1.921fb6p-1f},
      {-3.0f, -3.0f, -0x1.2d97c8p+1f},
      {100.0f, -1.0f, 0x1.94af0cp+0f},
      {-0x1p-30f, -5.0f, -pi},
      {576.0f, 0.1875f, 0x1.920a6p+0f},
      {1e-40f, 1e30f, 0.0f},
      // Zeros and infinities as C defines them.
      {0.0f, 1.0f, 0.0f},
      {-0.0f, 1.0f, -0.0f},
      {0.0f, -1.0f, pi},
      {-0.0f, -1.0f, -pi},
      {0.0f, 0.0f, 0.0f},
      {0.0f, -0.0f, pi},
      {-0.0f, -0.0f, -pi},
      {5.0f, 0.0f, halfPi},
      {-5.0f, -0.0f, -halfPi},
      {kInf, 3.0f, halfPi},
      {-kInf, -3.0f, -halfPi},
      {3.0f, kInf, 0.0f},
      {-3.0f, -kInf, -pi},
      {kInf, kInf, 0x1.921fb6p-1f},
      {-kInf, -kInf, -0x1.2d97c8p+1f},
      {kNan, 1.0f, kNan},
      {1.0f, kNan, kNan},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(sameFloat(portable::atan2(c.y, c.x), c.expected))
        << "atan2(" << std::hexfloat << c.y << ", " << c.x << ")";
  }
}
