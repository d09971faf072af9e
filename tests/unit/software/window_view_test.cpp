// The window's picture at any window size (largest whole scale, centred) and
// the mouse mapped back through it; the window's remembered scale, full
// screen and place, read back from settings with damaged values ignored, and
// restored only where the screen still has room; the scaling picked, kept
// beside them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/software/scaling/view_transform.h"
#include "platform/software/scaling/window_placement.h"
#include "platform/software/settings_file/settings_file.h"

namespace {

constexpr int kW = 288;
constexpr int kH = 596;  // the menu strip over the client area

TEST(WholeView, LargestWholeScaleCentredOnBlack) {
  struct Case {
    int windowW, windowH;
    int scale, left, top;
  };
  const Case cases[] = {
      {288, 596, 1, 0, 0},        // the window at its own size
      {576, 1192, 2, 0, 0},       // exactly twice
      {2560, 1600, 2, 992, 204},  // a wide screen: the height decides
      {1000, 5000, 3, 68, 1606},  // a tall one: the width decides
      {575, 1191, 1, 143, 297},   // one pixel short of twice
      {200, 300, 1, 0, 0},        // smaller than the picture: its top-left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.windowW) + " x " + std::to_string(c.windowH));
    const ViewTransform v = ViewTransform::fit(ScalingMode::Whole, c.windowW, c.windowH, kW, kH);
    EXPECT_EQ(v.scale, c.scale);
    EXPECT_EQ(v.left, c.left);
    EXPECT_EQ(v.top, c.top);
    EXPECT_EQ(v.width, kW * c.scale);
    EXPECT_EQ(v.height, kH * c.scale);
  }
}

// The settings file's window section, as the store hands it to the placement.
struct Store {
  SettingsFile file{""};
  ReadSetting reader() {
    return [this](const char* name, char* buffer) {
      return file.read(kWindowSettingsKey, name, buffer);
    };
  }
  WriteSetting writer() {
    return [this](const char* name, const char* text) {
      return file.write(kWindowSettingsKey, name, text);
    };
  }
  void set(const char* name, const char* text) { file.write(kWindowSettingsKey, name, text); }
};

TEST(WindowPlacement, WrittenAndReadBackBesideTheSoundSetting) {
  Store store;
  store.file.write("Software\\PLX", "KembrikSoundSetting", "N");
  const WindowPlacement p{3, true, true, -40, 1200};
  writeWindowPlacement(p, store.writer());
  EXPECT_EQ(readWindowPlacement(store.reader()), p);
  char sound[1024] = {};
  ASSERT_TRUE(store.file.read("Software\\PLX", "KembrikSoundSetting", sound));
  EXPECT_STREQ(sound, "N") << "the sound value untouched";
}

TEST(WindowPlacement, DamagedValuesAreIgnoredEachOnItsOwn) {
  struct Case {
    const char* name;
    const char* value;
    WindowPlacement expected;  // over Scale=2 Fullscreen=1 X=10 Y=20
  };
  const WindowPlacement good{2, true, true, 10, 20};
  const Case cases[] = {
      {"Scale", "0", {0, true, true, 10, 20}},
      {"Scale", "65", {0, true, true, 10, 20}},
      {"Scale", "2x", {0, true, true, 10, 20}},
      {"Scale", " 2", {0, true, true, 10, 20}},
      {"Scale", "", {0, true, true, 10, 20}},
      {"Scale", "99999999999999999999", {0, true, true, 10, 20}},
      {"Fullscreen", "yes", {2, false, true, 10, 20}},
      {"Fullscreen", "2", {2, false, true, 10, 20}},
      {"X", "ten", {2, true, false, 0, 0}},
      {"Y", "1e3", {2, true, false, 0, 0}},
      {"Y", "-2000000", {2, true, false, 0, 0}},
      {"X", "-5", {2, true, true, -5, 20}},  // left of the screen is still a place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    Store store;
    writeWindowPlacement(good, store.writer());
    store.set(c.name, c.value);
    EXPECT_EQ(readWindowPlacement(store.reader()), c.expected);
  }
  Store empty;
  EXPECT_EQ(readWindowPlacement(empty.reader()), WindowPlacement{});
}

TEST(ScalingSetting, KeptBesideThePlacementUnderItsOwnName) {
  const WindowPlacement placement{2, false, true, 10, 20};
  for (ScalingChoice c : {ScalingChoice::Whole, ScalingChoice::Sharp, ScalingChoice::Auto}) {
    SCOPED_TRACE(scalingChoiceText(c));
    Store store;
    writeWindowPlacement(placement, store.writer());
    writeScalingChoice(c, store.writer());
    char text[1024] = {};
    ASSERT_TRUE(store.file.read(kWindowSettingsKey, "Scaling", text));
    EXPECT_STREQ(text, scalingChoiceText(c));
    EXPECT_EQ(readScalingChoice(store.reader()), c);
    EXPECT_EQ(readWindowPlacement(store.reader()), placement) << "the placement untouched";
  }
}

TEST(ScalingSetting, MissingOrUnknownReadsAsAuto) {
  Store empty;
  EXPECT_EQ(readScalingChoice(empty.reader()), ScalingChoice::Auto);
  for (const char* text : {"", "Whole", "sharp ", "2"}) {
    SCOPED_TRACE(text);
    Store store;
    store.set("Scaling", text);
    EXPECT_EQ(readScalingChoice(store.reader()), ScalingChoice::Auto);
  }
  Store sharp;
  sharp.set("Scaling", "sharp");
  EXPECT_EQ(readScalingChoice(sharp.reader()), ScalingChoice::Sharp);
}

TEST(WindowPlacement, RestoredOnlyWhereTheScreenStillHasRoom) {
  const std::vector<HalfOpenRect> screen = {{0, 0, 1920, 1080}};
  const std::vector<HalfOpenRect> two = {{0, 0, 1920, 1080}, {1920, 0, 3840, 2160}};
  struct Case {
    const char* what;
    WindowPlacement saved;
    std::vector<HalfOpenRect> usable;
    StartPlacement start;  // fallback: scale 1 at (100, 10)
  };
  const Case cases[] = {
      {"nothing remembered", {}, screen, {1, 100, 10, false}},
      {"scale and place that fit", {1, false, true, 500, 300}, screen, {1, 500, 300, false}},
      {"a scale too tall now", {2, false, true, 500, 300}, screen, {1, 500, 300, false}},
      {"the tall scale on a second screen",
       {2, false, true, 2000, 100},
       two,
       {2, 2000, 100, false}},
      {"a place off the screen", {1, false, true, 1800, 300}, screen, {1, 100, 10, false}},
      {"a place above it", {1, false, true, 10, -5}, screen, {1, 100, 10, false}},
      {"full screen", {1, true, false, 0, 0}, screen, {1, 100, 10, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StartPlacement s = startPlacement(c.saved, c.usable, kW, kH, 1, 100, 10);
    EXPECT_EQ(s.scale, c.start.scale);
    EXPECT_EQ(s.x, c.start.x);
    EXPECT_EQ(s.y, c.start.y);
    EXPECT_EQ(s.fullscreen, c.start.fullscreen);
  }
}

}  // namespace
