#include "app/board/site_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "unit/support/temp_folder.h"

namespace {

TEST(SiteFiles, ServesFilesInsideTheFolderOnly) {
  test_support::TempFolder root{"kembrik-board-site-"};
  std::filesystem::create_directory(root.path() / "site");
  std::ofstream(root.file("site/index.html")) << "<p>board</p>";
  std::ofstream(root.file("site/index.wasm")) << "wasm";
  std::ofstream(root.file("secret.txt")) << "secret";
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

}  // namespace
