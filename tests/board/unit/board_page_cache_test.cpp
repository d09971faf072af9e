#include "app/board/board_page_cache.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardPageCache, APageIsKeptForItsTimeAndForgottenOnAskingOnly) {
  BoardPageCache<std::string> cache(250);
  cache.keep(10, 0, "page", 1000, cache.generation());
  EXPECT_EQ(cache.find(10, 0, 1250), "page");
  EXPECT_FALSE(cache.find(10, 10, 1000)) << "another page";
  EXPECT_FALSE(cache.find(10, 0, 1251)) << "kept too long";
  cache.keep(10, 0, "page", 2000, cache.generation());
  cache.forget();
  EXPECT_FALSE(cache.find(10, 0, 2000));
}

TEST(BoardPageCache, APageReadBeforeAForgetIsNotKept) {
  BoardPageCache<std::string> cache(250);
  // The read began, a game was verified and the cache forgotten, then the
  // read's page came: it may lack that game.
  const std::uint64_t readIn = cache.generation();
  cache.forget();
  cache.keep(10, 0, "stale page", 1000, readIn);
  EXPECT_FALSE(cache.find(10, 0, 1000));
  // A read begun after the forget is kept.
  cache.keep(10, 0, "page", 1000, cache.generation());
  EXPECT_EQ(cache.find(10, 0, 1000), "page");
}

TEST(BoardPageCache, NoTimeKeepsNothing) {
  BoardPageCache<std::string> cache(0);
  cache.keep(10, 0, "page", 1000, cache.generation());
  EXPECT_FALSE(cache.find(10, 0, 1000));
}

}  // namespace
