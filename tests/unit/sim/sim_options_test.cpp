/*
 * Checks how command-line text becomes simulator options: a whole number must be plain digits with
 * an optional sign and lie within the caller's bounds, and a settings path must name a file in an
 * existing folder.
 */
#include "app/sim/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/support/temp_folder.h"

namespace {

TEST(WholeNumber, DigitsWithAnOptionalSignAndNothingElse) {
  struct Case {
    const char* text;
    bool accepted;
    long long value;
  };
  // The bounds passed below are -1 and 100, both inclusive: -1 and 100 are accepted, -2 and 101
  // refused.
  const Case cases[] = {
      {"5", true, 5},    {"+5", true, 5},   {"-1", true, -1},   {"100", true, 100},
      {" 5", false, 0},  {"\t5", false, 0}, {"5 ", false, 0},   {"", false, 0},
      {"101", false, 0}, {"-2", false, 0},  {"0x10", false, 0}, {"5e1", false, 0},
      {"\n5", false, 0}, {"--5", false, 0},
  };
  for (const Case& c : cases) {
    long long v = 0;
    EXPECT_EQ(parseWholeNumber(c.text, -1, 100, v), c.accepted) << "'" << c.text << "'";
    if (c.accepted) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// The program name goes in first, as argv[0]. The pointers are taken only after that insertion,
// which may move the strings, and they stay valid because args is this function's own copy.
bool parse(std::vector<std::string> args, SimOptions& opt, std::string& error) {
  args.insert(args.begin(), "kembrik-sim");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parseSimOptions(static_cast<int>(argv.size()), argv.data(), opt, error);
}

TEST(SimOptions, SettingsGoInAFolderThatIsThere) {
  const test_support::TempFolder folder("kembrik-sim-options-");
  const std::string tmp = folder.path().string();
  struct Case {
    std::string path;
    const char* refusal;  // null: accepted
  };
  const Case cases[] = {
      {tmp + "/settings.ini", nullptr},
      {"settings.ini", nullptr},  // the working folder
      {tmp + "/no-such-folder/settings.ini", "a file in a folder that exists"},
      {tmp, "a file in a folder that exists"},
  };
  for (const Case& c : cases) {
    SimOptions opt;
    std::string error;
    EXPECT_EQ(parse({"--settings", c.path}, opt, error), c.refusal == nullptr) << c.path;
    if (c.refusal) {
      EXPECT_NE(error.find(c.refusal), std::string::npos) << c.path << ": " << error;
    } else {
      EXPECT_EQ(opt.settingsPath, c.path);
    }
  }
}

}  // namespace
