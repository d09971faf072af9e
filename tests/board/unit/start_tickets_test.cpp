/*
 * Covers the signed start tickets from the key file to the upload. A key is opened or created on
 * disk, issues a ticket for a given time, and later checks the ticket's text; signedTicketFault
 * adds the comparison with the recording's start clock and length, and answers with an empty
 * string when nothing is wrong.
 */
#include "app/board/start_tickets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "unit/support/temp_folder.h"

namespace {

struct StartTickets : ::testing::Test {
  test_support::TempFolder folder{"kembrik-board-tickets-"};
  // Opened after the folder is made, as members are set up in the order declared. Every test thus
  // starts with the key file already on disk.
  TicketKey key = TicketKey::openOrCreate(folder.file("board.key"));
};

TEST_F(StartTickets, TheKeyIsMadeOnceOwnerOnlyAndKept) {
  struct stat st {};
  ASSERT_EQ(stat(folder.file("board.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  // The same key after a restart: its tickets still check.
  const SignedTicket t = key.issue(1700000000000);
  EXPECT_TRUE(TicketKey::openOrCreate(folder.file("board.key")).check(t.text));
}

TEST_F(StartTickets, AKeyOthersCanReadIsRefused) {
  // The file is the fixture's valid key, so the throw comes from its permissions alone.
  chmod(folder.file("board.key").c_str(), 0644);
  EXPECT_THROW(TicketKey::openOrCreate(folder.file("board.key")), std::runtime_error);
}

TEST_F(StartTickets, OnlyTheTicketAsIssuedChecks) {
  const SignedTicket t = key.issue(1700000000123);
  ASSERT_LE(t.text.size(), 200u);
  const auto checked = key.check(t.text);
  ASSERT_TRUE(checked);
  EXPECT_EQ(checked->issuedAtMs, 1700000000123);
  EXPECT_EQ(checked->startClock, t.startClock);
  EXPECT_EQ(checked->nonce, t.nonce);

  const test_support::TempFolder otherFolder{"kembrik-board-tickets-"};
  const TicketKey other = TicketKey::openOrCreate(otherFolder.file("board.key"));
  EXPECT_FALSE(other.check(t.text)) << "another board's key";
  // Every part changed in turn: the time, the clock, the nonce, the signature.
  for (std::size_t at : {4u, 18u, 30u, 70u, static_cast<unsigned>(t.text.size() - 1)}) {
    std::string forged = t.text;
    // The replacement always differs from what stood there, even where that was a 1. Index 4 is
    // the first digit of the time and 18 the first of the clock.
    forged[at] = forged[at] == '1' ? '2' : '1';
    EXPECT_FALSE(key.check(forged)) << forged;
  }
  for (const std::string& bad : {std::string(), std::string("kt1...."), t.text + ".",
                                 "kt2" + t.text.substr(3), t.text + std::string(200, 'a')})
    EXPECT_FALSE(key.check(bad)) << bad;
}

TEST_F(StartTickets, AGameMayNotLastLongerThanTheTimeSinceItsTicket) {
  const SignedTicket t = key.issue(1000000);
  std::optional<SignedTicket> found;
  // 60 s of play uploaded 30 s after the ticket: its clock ran too fast.
  EXPECT_NE(
      signedTicketFault(key, t.text, t.startClock, 60000, 1030000, found).find("lasted 60000 ms"),
      std::string::npos);
  // Exactly 60 s after the ticket a 60 s game just fits, so the limit itself is allowed.
  EXPECT_EQ(signedTicketFault(key, t.text, t.startClock, 60000, 1060000, found), "");
  EXPECT_EQ(found->nonce, t.nonce);
  // A length of 0 rules out the time limit, leaving the start clock as the only mismatch.
  EXPECT_NE(signedTicketFault(key, t.text, t.startClock + 1, 0, 1060000, found), "");
  EXPECT_NE(signedTicketFault(key, "kt1.1.2.3.4", t.startClock, 0, 1060000, found), "");
}

}  // namespace
