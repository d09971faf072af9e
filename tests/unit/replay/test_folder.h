// A fresh folder for one test, named after it and removed with it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class TestFolder {
 public:
  // Needs a running test, since GoogleTest has no current test info outside one. Clearing first
  // drops what a killed run may have left under the same name.
  explicit TestFolder(const char* prefix)
      : dir_(
            std::filesystem::path(testing::TempDir()) /
            (std::string(prefix) + testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~TestFolder() { std::filesystem::remove_all(dir_); }
  // A copy would remove the folder while the other object still uses it.
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};
