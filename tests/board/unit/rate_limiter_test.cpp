/*
 * Drives the limiter with hand-given millisecond times, so no test sleeps; take answers 0 for a
 * request let through, else the seconds to wait.
 */
#include "app/board/rate_limiter.h"

#include <gtest/gtest.h>

namespace {

TEST(RateLimiter, ABurstThenOneAtTheRateEachClientOnItsOwn) {
  RateLimiter limiter(60, 3);  // one a second, three at once
  for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.take("a", 0), 0) << i;
  EXPECT_EQ(limiter.take("a", 0), 1) << "a second to wait";
  EXPECT_EQ(limiter.take("b", 0), 0) << "another address has its own bucket";
  EXPECT_GT(limiter.take("a", 500), 0);
  EXPECT_EQ(limiter.take("a", 1000), 0);
}

TEST(RateLimiter, TheTableOfClientsStaysBounded) {
  // The third argument caps the table at two clients.
  RateLimiter limiter(60, 1, 2);
  EXPECT_EQ(limiter.take("a", 0), 0);
  EXPECT_EQ(limiter.take("b", 0), 0);
  EXPECT_GT(limiter.take("c", 0), 0) << "no room while a and b are busy";
  EXPECT_EQ(limiter.take("c", 2000), 0) << "a and b refilled and were forgotten";
}

}  // namespace
