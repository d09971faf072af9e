// KEMBRIK_RENDERER's values and the OpenGL renderer strings that mean no GPU.
#include <gtest/gtest.h>

#include "platform/sdl/presenter_choice.h"

namespace {

TEST(PresenterChoice, ReadsTheThreeNamesAndTakesAutoForAnythingElse) {
  struct Case {
    const char* text;
    bool known;
    PresenterChoice choice;
  };
  // Names match exactly: another case or a trailing space makes them unknown. A null or empty text
  // counts as known, so only a real but unrecognised value is told apart.
  const Case cases[] = {
      {nullptr, true, PresenterChoice::Auto}, {"", true, PresenterChoice::Auto},
      {"auto", true, PresenterChoice::Auto},  {"software", true, PresenterChoice::Software},
      {"gpu", true, PresenterChoice::Gpu},    {"GPU", false, PresenterChoice::Auto},
      {"gpu ", false, PresenterChoice::Auto}, {"opengl", false, PresenterChoice::Auto},
  };
  for (const Case& c : cases) {
    // Starts away from Auto, so the Auto rows pass only if the parser writes its result even for
    // an unknown name.
    PresenterChoice choice = PresenterChoice::Software;
    EXPECT_EQ(parsePresenterChoice(c.text, choice), c.known) << (c.text ? c.text : "(unset)");
    EXPECT_EQ(choice, c.choice) << (c.text ? c.text : "(unset)");
  }
}

TEST(PresenterChoice, KnowsMesasSoftwareRasterisersFromGpus) {
  // Some of the GPU strings contain "LLVM" or "Mesa", so neither word alone may count as software,
  // while llvmpipe has to match in either case.
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 swrast", true},
      {"Software Rasterizer", true},
      {"LLVMPIPE (LLVM 12.0.0, 128 bits)", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
  };
  for (const auto& [renderer, software] : cases)
    EXPECT_EQ(isSoftwareRasteriser(renderer), software) << renderer;
}

}  // namespace
