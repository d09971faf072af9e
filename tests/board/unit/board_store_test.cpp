// The store on a real SQLite file: the queue's life of a job, the bounded
// queue, stale jobs taken again, a ticket spent once, ranks.
#include "app/board/board_store.h"

#include <gtest/gtest.h>

#include "unit/support/temp_folder.h"

namespace {

// Each test gets a database file of its own. The folder is declared before the store, so it exists
// when the store opens and outlives it on the way out.
struct BoardStoreTest : ::testing::Test {
  test_support::TempFolder folder{"kembrik-board-store-"};
  std::unique_ptr<BoardStore> store = openStore(folder.file("board.sqlite"));

  // The recording's bytes are the id's own characters, so a test can tell whose recording came
  // back.
  static Job job(const std::string& id, long long at) {
    return Job{id, std::vector<std::uint8_t>(id.begin(), id.end()), at};
  }
  // A game counts as ticketed exactly when a nonce is given.
  static VerifiedGame game(const std::string& id, int score, const std::string& nonce = "") {
    VerifiedGame g;
    g.row.id = id;
    g.row.initials = "ABC";
    g.row.score = score;
    g.ticketNonce = nonce;
    g.row.ticketed = !nonce.empty();
    return g;
  }
  // Queues, claims and verifies one game.
  bool add(const std::string& id, int score, long long at, const std::string& nonce = "") {
    EXPECT_EQ(store->enqueue(job(id, at), 10), Enqueued::Queued);
    auto claimed = store->claim("w", at, 1000);
    EXPECT_TRUE(claimed && claimed->id == id);
    // The answer says whether the worker's job was ended, not whether the game reached the board.
    return store->finishVerified("w", *claimed, game(id, score, nonce), at + 1);
  }
};

TEST_F(BoardStoreTest, AJobGoesFromWaitingToAGameWithItsRecording) {
  EXPECT_EQ(store->enqueue(job("a", 1), 10), Enqueued::Queued);
  EXPECT_EQ(store->enqueue(job("a", 2), 10), Enqueued::AlreadyQueued);
  EXPECT_EQ(store->jobStatus("a").state, JobState::Waiting);
  auto claimed = store->claim("w1", 10, 1000);
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->recording, std::vector<std::uint8_t>({'a'}));
  EXPECT_FALSE(store->claim("w2", 10, 1000)) << "one worker a job";
  // The failed finish must leave w1's claim intact, as the next line relies on it.
  EXPECT_FALSE(store->finishVerified("w2", *claimed, game("a", 5), 11)) << "not w2's job";
  EXPECT_TRUE(store->finishVerified("w1", *claimed, game("a", 5), 11));
  EXPECT_EQ(store->jobStatus("a").state, JobState::Verified);
  EXPECT_EQ(store->recording("a"), std::vector<std::uint8_t>({'a'}));
  // The time is that of the first enqueue, so the duplicate sent at 2 changed nothing.
  EXPECT_EQ(store->game("a")->uploadedAtMs, 1);
}

TEST_F(BoardStoreTest, RefusedJobsKeepTheirReasonUntilForgotten) {
  store->enqueue(job("a", 1), 10);
  auto claimed = store->claim("w", 1, 1000);
  ASSERT_TRUE(store->finishRefused("w", *claimed, "the reason", 5));
  EXPECT_EQ(store->jobStatus("a").reason, "the reason");
  EXPECT_FALSE(store->game("a"));
  // The job finished at 5, before the 6 given here, so it goes.
  store->forgetFinished(6);
  EXPECT_EQ(store->jobStatus("a").state, JobState::None);
}

TEST_F(BoardStoreTest, TheQueueIsBoundedAndAStaleJobIsTakenAgain) {
  EXPECT_EQ(store->enqueue(job("a", 1), 2), Enqueued::Queued);
  EXPECT_EQ(store->enqueue(job("b", 2), 2), Enqueued::Queued);
  EXPECT_EQ(store->enqueue(job("c", 3), 2), Enqueued::Full);
  auto first = store->claim("dead", 100, 1000);
  ASSERT_EQ(first->id, "a") << "oldest first";
  EXPECT_EQ(store->claim("live", 200, 1000)->id, "b");
  // Job a was claimed at 100: at 1100 exactly 1000 ms have passed, which is still in time, and
  // 1101 is the first stale moment. Job b, claimed at 200, isn't stale at either.
  EXPECT_FALSE(store->claim("live", 1100, 1000)) << "not stale yet";
  auto again = store->claim("live", 1101, 1000);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->id, "a");
  // The first worker comes back late with the same job id, but the job now belongs to the second
  // claim.
  EXPECT_FALSE(store->finishVerified("dead", *first, game("a", 1), 1200));
  EXPECT_TRUE(store->finishVerified("live", *again, game("a", 1), 1200));
}

TEST_F(BoardStoreTest, ATicketIsSpentOnce) {
  EXPECT_TRUE(add("a", 10, 1, "nonce"));
  EXPECT_TRUE(store->ticketUsed("nonce"));
  EXPECT_TRUE(add("b", 20, 2, "nonce")) << "the job ends, refused";
  const JobStatus b = store->jobStatus("b");
  EXPECT_EQ(b.state, JobState::Refused);
  EXPECT_EQ(b.reason, kTicketUsedReason);
  EXPECT_FALSE(store->game("b"));
}

TEST_F(BoardStoreTest, RanksByScoreThenByWhoCameFirst) {
  // Added out of order on purpose: b and c tie on 10 points, and b's upload time 2 beats c's 3
  // although c was stored first.
  add("c", 10, 3);
  add("a", 30, 1);
  add("b", 10, 2);
  const BoardPage page = store->board(10, 0);
  EXPECT_EQ(page.total, 3);
  std::vector<std::pair<std::string, long long>> ranks;
  for (const GameRow& r : page.rows) ranks.emplace_back(r.id, r.rank);
  EXPECT_EQ(ranks, (std::vector<std::pair<std::string, long long>>{{"a", 1}, {"b", 2}, {"c", 3}}));
  EXPECT_EQ(store->game("c")->rank, 3);
  // A page of one row starting at the second still says rank 2, so ranks count over the whole
  // board and not within the page.
  EXPECT_EQ(store->board(1, 1).rows.at(0).rank, 2);
}

TEST_F(BoardStoreTest, MigrationsRunOnceAcrossRestarts) {
  add("a", 1, 1);
  // The old store must be closed first: assigning directly would open the second one while the
  // first still held the file.
  store.reset();
  store = openStore(folder.file("board.sqlite"));
  EXPECT_EQ(store->board(10, 0).total, 1);
}

}  // namespace
