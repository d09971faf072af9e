// The window icons: both sizes present, with a visible picture on a
// see-through background, and the generator repeats itself.
#include <gtest/gtest.h>

#include "resource_test_util.h"
#include "resources/icons.h"
#include "unit/support/temp_folder.h"

namespace {

TEST(GeneratedIcons, BothSizesHaveOpaquePictureAndClearCorners) {
  struct Case {
    int id, size;
  };
  for (Case c : {Case{107, 32}, Case{108, 16}}) {
    SCOPED_TRACE("icon " + std::to_string(c.id));
    const IconResource* icon = findIcon(c.id);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->id, c.id);
    ASSERT_EQ(icon->width, c.size);
    ASSERT_EQ(icon->height, c.size);
    ASSERT_NE(icon->pixels, nullptr);
    int opaque = 0, clear = 0;
    for (int i = 0; i < c.size * c.size; ++i) {
      std::uint32_t a = icon->pixels[i] >> 24;
      if (a == 255) ++opaque;
      if (a == 0) ++clear;
    }
    // A planet fills a good part of the square; the corners stay see-through.
    EXPECT_GT(opaque, c.size * c.size / 4);
    EXPECT_GT(clear, c.size * c.size / 10);
    EXPECT_EQ(icon->pixels[0] >> 24, 0u);
    EXPECT_EQ(icon->pixels[c.size * c.size - 1] >> 24, 0u);
  }
  EXPECT_EQ(findIcon(109), nullptr);
  EXPECT_EQ(findIcon(0), nullptr);
}

TEST(GeneratedIcons, GeneratorRepeatsItselfByteForByte) {
  const test_support::TempFolder scratch("kembrik-icons-");
  const std::filesystem::path& dir = scratch.path();
  ASSERT_TRUE(restest::runTool(KEMBRIK_GEN_ICONS, {(dir / "a.cpp").string()}));
  ASSERT_TRUE(restest::runTool(KEMBRIK_GEN_ICONS, {(dir / "b.cpp").string()}));
  std::vector<std::uint8_t> a = restest::readFile(dir / "a.cpp");
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, restest::readFile(dir / "b.cpp"));
}

}  // namespace
