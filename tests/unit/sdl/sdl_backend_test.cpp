// The SDL backend's own pieces: scale choice, the scaled
// blit, the menu bar's layout and hit tests, text wrapping, and wave output
// captured by SDL's disk audio driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_blit.h"
#include "platform/software/canvas/software_font.h"
#include "platform/software/drawn_window/menu_bar.h"
#include "platform/software/drawn_window/ui_text.h"
#include "unit/support/temp_folder.h"

namespace {

TEST(SdlBlit, FittingScaleIsTheLargestThatFits) {
  EXPECT_EQ(fittingScale(288, 596, SDL_Rect{0, 0, 1024, 768}), 1);
  EXPECT_EQ(fittingScale(288, 596, SDL_Rect{0, 0, 1920, 1192}), 2);
  EXPECT_EQ(fittingScale(288, 596, SDL_Rect{0, 0, 1920, 1191}), 1);
  EXPECT_EQ(fittingScale(288, 596, SDL_Rect{0, 0, 3840, 2100}), 3);
  EXPECT_EQ(fittingScale(288, 596, SDL_Rect{0, 0, 200, 200}), 1);  // never below 1
}

// Every destination pixel of a 2x blit of a 3 x 2 picture, in two formats.
TEST(SdlBlit, ScalesRectanglesAndClipsToTheSurface) {
  const std::uint32_t src[] = {0x110000, 0x220000, 0x330000, 0x000011, 0x000022, 0x000033};
  for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 6, 32, format);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0);
    // Columns 1..2 of both rows, to (1, 1) + 2 * (1, 0): clipped at x = 5.
    SDL_Rect r = blitScaled(s, src, 3, HalfOpenRect{1, 0, 3, 2}, 1, 1, 2);
    EXPECT_EQ(r.x, 3);
    EXPECT_EQ(r.y, 1);
    EXPECT_EQ(r.w, 2);
    EXPECT_EQ(r.h, 4);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 5; ++x) {
        Uint8 red, green, blue;
        Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_GetRGB(p, s->format, &red, &green, &blue);
        std::uint32_t got = (red << 16) | (green << 8) | blue;
        std::uint32_t want = 0;
        if (y >= 1 && y < 5 && x >= 3) want = src[((y - 1) / 2) * 3 + 1 + (x - 3) / 2];
        EXPECT_EQ(got, want) << "format " << SDL_GetPixelFormatName(format) << " at " << x << ","
                             << y;
      }
    }
    SDL_FreeSurface(s);
  }
}

// Every scale from 1 to 8, every cut of the first block and widths that end
// inside a block: each output pixel is the source pixel under it.
TEST(SdlBlit, ScaledRowsRepeatEachPixelScaleTimes) {
  // As many source pixels as the widest row reads (100 at scale 1).
  std::vector<std::uint32_t> in(100);
  for (std::size_t i = 0; i < in.size(); ++i)
    in[i] = 0x00010203u * static_cast<std::uint32_t>(i + 1);
  for (int scale = 1; scale <= 8; ++scale) {
    for (int phase = 0; phase < scale; ++phase) {
      for (int width : {1, scale, 3 * scale - 1, 17, 100}) {
        for (std::uint32_t alpha : {0u, 0xFF000000u}) {
          std::vector<std::uint32_t> out(static_cast<std::size_t>(width) + 1, 0xDEADBEEFu);
          scaleRow(out.data(), in.data(), width, phase, scale, alpha);
          for (int x = 0; x < width; ++x) {
            ASSERT_EQ(out[x], in[(x + phase) / scale] | alpha)
                << "scale " << scale << " phase " << phase << " width " << width << " at " << x;
          }
          EXPECT_EQ(out[width], 0xDEADBEEFu) << "written past the row";
        }
      }
    }
  }
}

constexpr int kSound = 32773;
constexpr int kAbout = 104;

// A menu bar of the game's shape: Options with one item without a mnemonic,
// Help with one with.
const std::vector<MenuPopupDescription> kMenu = {
    {"&Options", {{"Toggle Sound on/off", kSound}}},
    {"&Help", {{"&About ...", kAbout}}},
};

class MenuBarTest : public ::testing::Test {
 protected:
  MenuBar menu{kMenu, 288, createSoftwareFont("Arial", 15)};
};

TEST_F(MenuBarTest, TitlesSitSideBySideInTheStrip) {
  int options = -1, help = -1, first = -1;
  for (int x = 0; x < 288; ++x) {
    int p = menu.popupAt(x, 10);
    if (p == 0 && options < 0) options = x;
    if (p == 1 && help < 0) help = x;
    if (p == -1 && first < 0 && options >= 0 && help >= 0) first = x;
  }
  EXPECT_EQ(options, 0);
  EXPECT_GT(help, 30);   // "Options" is wider than 30 pixels
  EXPECT_LT(help, 100);  // and narrower than 100
  EXPECT_GT(first, help + 20);
  EXPECT_EQ(menu.popupAt(5, MenuBar::kHeight), -1);  // below the strip
  EXPECT_EQ(menu.popupAt(5, -1), -1);
}

TEST_F(MenuBarTest, DropDownItemsAndHits) {
  HalfOpenRect d = menu.dropDownRect(0);
  EXPECT_EQ(d.top, MenuBar::kHeight);
  EXPECT_LE(d.right, 288);
  int midY = d.top + 2 + MenuBar::kItemHeight / 2;
  EXPECT_EQ(menu.itemAt(0, d.left + 10, midY), 0);
  EXPECT_EQ(menu.model().itemCommand(0, 0), kSound);
  EXPECT_EQ(menu.itemAt(0, d.right + 1, midY), -1);
  EXPECT_EQ(menu.itemAt(0, d.left + 10, d.bottom), -1);
  EXPECT_EQ(menu.model().itemCommand(1, 0), kAbout);

  // What the menu's rules are told about a point while Options is open.
  struct Case {
    int x, y;
    int popup, item;
    bool inDropDown;
  };
  const Case cases[] = {
      {d.left + 10, midY, -1, 0, true},       {d.left + 1, midY, -1, -1, true},
      {d.left + 10, d.bottom, -1, -1, false}, {5, 10, 0, -1, false},
      {d.right + 1, midY, -1, -1, false},
  };
  for (const Case& c : cases) {
    MenuHit hit = menu.hitAt(c.x, c.y, 0);
    EXPECT_EQ(hit.popup, c.popup) << c.x << "," << c.y;
    EXPECT_EQ(hit.item, c.item) << c.x << "," << c.y;
    EXPECT_EQ(hit.inDropDown, c.inDropDown) << c.x << "," << c.y;
  }
}

TEST(UiText, WrapsAtWordsWithinTheWidthAndKeepsBlankLines) {
  auto font = createSoftwareFont("Arial", 15);
  const std::string text = "one two three four five six seven eight nine ten\n\nend";
  std::vector<std::string> lines = wrapText(*font, text, 100);
  ASSERT_GE(lines.size(), 4u);
  std::string joined;
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
    EXPECT_LE(textWidth(*font, lines[i]), 100) << lines[i];
    EXPECT_FALSE(lines[i].empty());
    joined += (i ? " " : "") + lines[i];
  }
  EXPECT_EQ(joined, "one two three four five six seven eight nine ten");
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines.back(), "end");
  // '&' takes no room: "&Help" is as wide as "Help".
  EXPECT_EQ(textWidth(*font, "&Help"), textWidth(*font, "Help"));
  EXPECT_GT(textWidth(*font, "Help"), 0);
}

// A mono .wav of 16-bit samples or 8-bit ones.
std::vector<std::uint8_t> makeWav(int rate, int bits, const std::vector<int>& samples) {
  std::vector<std::uint8_t> w;
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * (bits / 8));
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  put(36 + dataBytes, 4);
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(static_cast<std::uint32_t>(rate), 4);
  put(static_cast<std::uint32_t>(rate * bits / 8), 4);
  put(static_cast<std::uint32_t>(bits / 8), 2);
  put(static_cast<std::uint32_t>(bits), 2);
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  put(dataBytes, 4);
  for (int s : samples) put(static_cast<std::uint32_t>(s), bits / 8);
  return w;
}

std::vector<std::int16_t> readSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> out(bytes.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                       (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
  return out;
}

int countOf(const std::vector<std::int16_t>& v, int lo, int hi) {
  int n = 0;
  for (std::int16_t s : v) n += s >= lo && s <= hi;
  return n;
}

// Starts audio on SDL's disk driver writing to a file in the given fresh
// folder; its path, or empty when audio does not start.
std::string startDiskCapture(const test_support::TempFolder& folder) {
  const std::string path = folder.file("capture.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? path : std::string();
}

// Wave output through the disk driver, which writes what the device plays to
// a file in real time.
TEST(SdlAudio, PlaysConvertedWavesAndANewPlayCutsOffTheOld) {
  const test_support::TempFolder folder("kembrik-sdl-audio-");
  const std::string path = startDiskCapture(folder);
  ASSERT_FALSE(path.empty()) << SDL_GetError();
  {
    SdlAudio audio;
    ASSERT_TRUE(audio.open());
    // A long 8-bit 11025 Hz tone (2 s), then a short 16-bit 22050 Hz one.
    std::vector<std::uint8_t> longWave = makeWav(11025, 8, std::vector<int>(22050, 200));
    std::vector<std::uint8_t> shortWave = makeWav(22050, 16, std::vector<int>(2205, 0xF000));
    audio.play(longWave.data(), longWave.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    audio.play(shortWave.data(), shortWave.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    audio.stop();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);

  std::vector<std::int16_t> s = readSamples(path);
  // 8-bit 200 is (200 - 128) * 256 = 18432 in 16 bits, resampled to 22050 Hz.
  int longPlayed = countOf(s, 18000, 19000);
  int shortPlayed = countOf(s, -4097, -4095);
  EXPECT_GT(longPlayed, 22050 * 2 / 10);  // some of it was heard...
  EXPECT_LT(longPlayed, 22050 * 8 / 10);  // ...but far from its 2 s
  EXPECT_EQ(shortPlayed, 2205);           // the short one whole
}

// A cut-off sound fades out instead of dropping to silence mid-wave, which is
// heard as a click: in the capture, no step from one sample to the next is
// steeper than the tone's own steepest by more than a quarter. The tone's
// period is no whole number of samples, so its opening appears in the capture
// only where the tone starts again.
TEST(SdlAudio, ACutOffSoundFadesOutWithoutAClick) {
  const test_support::TempFolder folder("kembrik-sdl-audio-");
  const std::string path = startDiskCapture(folder);
  ASSERT_FALSE(path.empty()) << SDL_GetError();
  std::vector<int> tone(22050);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<int>(std::lround(16000 * std::sin(2 * M_PI * 437 * i / 22050.0)));
  const std::vector<std::uint8_t> wave = makeWav(22050, 16, tone);
  // ms the tone plays before the next play cuts it: long beside the device's
  // 46 ms buffers, so that even a busy machine starts every play.
  const int cuts[] = {300, 260, 340, 280};
  {
    SdlAudio audio;
    ASSERT_TRUE(audio.open());
    for (int ms : cuts) {
      audio.play(wave.data(), wave.size());
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    audio.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);

  const std::vector<std::int16_t> s = readSamples(path);
  int ownStep = 0;
  for (std::size_t i = 1; i < tone.size(); ++i)
    ownStep = std::max(ownStep, std::abs(tone[i] - tone[i - 1]));
  int worst = 0;
  std::size_t worstAt = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    const int step = std::abs(s[i] - s[i - 1]);
    if (step > worst) {
      worst = step;
      worstAt = i;
    }
  }
  EXPECT_LE(worst, ownStep * 5 / 4) << "a step of " << worst << " at sample " << worstAt
                                    << "; the tone's own steepest is " << ownStep;
  // Every play was heard from its first sample: the tone's opening 64 samples
  // appear once per play.
  int starts = 0;
  for (std::size_t i = 0; i + 64 <= s.size(); ++i) {
    bool match = true;
    for (std::size_t k = 0; k < 64 && match; ++k) match = s[i + k] == tone[k];
    starts += match;
  }
  EXPECT_EQ(starts, static_cast<int>(std::size(cuts)));
}

TEST(SdlAudio, NoDeviceMeansSilenceNotFailure) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudio audio;
  EXPECT_FALSE(audio.open());
  std::vector<std::uint8_t> wave = makeWav(22050, 16, std::vector<int>(10, 1));
  audio.play(wave.data(), wave.size());  // quietly nothing
  audio.stop();
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

}  // namespace
