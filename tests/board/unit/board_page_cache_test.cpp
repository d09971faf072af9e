#include "app/board/board_page_cache.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardPageCache, APageIsKeptForItsTimeAndForgottenOnAskingOnly) {
  BoardPageCache<std::string> cache(250);
  cache.keep(10, 0, "page", 1000);
  EXPECT_EQ(cache.find(10, 0, 1250), "page");
  EXPECT_FALSE(cache.find(10, 10, 1000)) << "another page";
  EXPECT_FALSE(cache.find(10, 0, 1251)) << "kept too long";
  cache.keep(10, 0, "page", 2000);
  cache.forget();
  EXPECT_FALSE(cache.find(10, 0, 2000));
}

TEST(BoardPageCache, NoTimeKeepsNothing) {
  BoardPageCache<std::string> cache(0);
  cache.keep(10, 0, "page", 1000);
  EXPECT_FALSE(cache.find(10, 0, 1000));
}

}  // namespace
