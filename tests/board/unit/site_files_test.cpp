/*
 * Runs the site's file lookup on real temporary folders: which request paths find a file, and
 * whether a later find notices that the file has changed. A SiteFiles object is kept across the
 * changes, so anything it remembers from an earlier find is put to the test.
 */
#include "app/board/site_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/board/body_tag.h"
#include "unit/support/temp_folder.h"

namespace {

TEST(SiteFiles, ServesFilesInsideTheFolderOnly) {
  test_support::TempFolder root{"kembrik-board-site-"};
  std::filesystem::create_directory(root.path() / "site");
  std::ofstream(root.file("site/index.html")) << "<p>board</p>";
  std::ofstream(root.file("site/index.wasm")) << "wasm";
  std::ofstream(root.file("secret.txt")) << "secret";
  // The link itself lies inside the folder and its name looks harmless; only following it shows
  // that the target is outside.
  std::filesystem::create_symlink(root.file("secret.txt"), root.file("site/link.txt"));
  const SiteFiles site(root.file("site"));

  const auto index = site.find("/");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->body, "<p>board</p>");
  EXPECT_EQ(index->contentType, "text/html; charset=utf-8");
  EXPECT_EQ(site.find("/index.wasm")->contentType, "application/wasm");
  for (const char* path :
       {"/../secret.txt", "/link.txt", "/.", "/a//b", "/missing.js", "/index.html\\..", "relative"})
    EXPECT_FALSE(site.find(path)) << path;
  EXPECT_FALSE(SiteFiles("").find("/"));
}

TEST(SiteFiles, AFileChangedOnDiskIsServedNew) {
  test_support::TempFolder root{"kembrik-board-site-"};
  const std::string path = root.file("index.js");
  std::ofstream(path) << "one";
  const SiteFiles site(root.path().string());
  const auto first = site.find("/index.js");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->etag, bodyTag("one"));
  EXPECT_EQ(site.find("/index.js")->etag, first->etag) << "asked again, unchanged";

  // Redeployed: another size, then the same size with a later time.
  std::ofstream(path) << "three";
  EXPECT_EQ(site.find("/index.js")->body, "three");
  const auto written = std::filesystem::last_write_time(path);
  std::ofstream(path) << "seven";
  // "three" and "seven" are both five bytes long, so the size can't give the change away. The time
  // is moved by hand because two quick writes may get the same timestamp.
  std::filesystem::last_write_time(path, written + std::chrono::seconds(1));
  const auto again = site.find("/index.js");
  EXPECT_EQ(again->body, "seven");
  EXPECT_EQ(again->etag, bodyTag("seven"));
  std::filesystem::remove(path);
  EXPECT_FALSE(site.find("/index.js")) << "removed";
}

}  // namespace
