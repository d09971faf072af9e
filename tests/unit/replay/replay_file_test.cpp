/*
 * Checks the recording format in memory, in both directions: what encodeRecording writes must
 * decode to an equal recording, and bytes that break a rule must be refused with a line that says
 * which rule. Damage starts from sampleRecording(), either as a field changed before encoding or
 * as an edit of the encoded bytes at offsets worked out from the layout. Byte edits meant for the
 * checks behind the checksum go through resealed(); the others stay unsealed, because an earlier
 * check or the checksum itself has to stop them. Each row of kDamaged becomes one run of the
 * parameterised test at the end.
 */
#include "replay/replay_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "replay/build_name.h"
#include "replay/crc32.h"
#include "unit/replay/sample_recording.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets of the fixed fields, for damaging files by hand.
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kSizeAt = 10;
// A one-byte length stands here with the name behind it; the ticket follows in the same shape.
constexpr std::size_t kNameAt = 14;

// Puts the right size and checksum on bytes damaged on purpose, so that the
// damage reaches the checks behind the checksum.
Bytes resealed(Bytes b) {
  // The last four bytes are taken as the checksum's place and overwritten, so a caller that cuts a
  // file has to leave four bytes to spare.
  const std::uint32_t size = static_cast<std::uint32_t>(b.size());
  // Lowest byte first: a size of 300, 0x12C, is stored as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) b[kSizeAt + i] = static_cast<std::uint8_t>(size >> (8 * i));
  // The size goes in before this because the checksum covers it; only the checksum's own four
  // bytes are left out.
  const std::uint32_t crc = crc32(0, b.data(), b.size() - 4);
  for (int i = 0; i < 4; ++i) b[b.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  return b;
}

std::string decodeError(const Bytes& b) {
  Recording out;
  std::string error;
  // Bytes that decode give this marker in place of a refusal, so damage that slips through fails
  // the search for its expected text.
  if (decodeRecording(b.data(), b.size(), out, error)) return "(accepted)";
  return error;
}

// Where the fields after the build name and the ticket begin.
std::size_t afterTicketAt(const Recording& r) {
  return kNameAt + 1 + r.buildName.size() + 1 + r.ticket.size();
}

// Where the frame clocks begin: after the build name, the ticket and the fixed header.
std::size_t frameClocksAt(const Recording& r) {
  // Four 4-byte numbers, the sound switch, table rows of 12 bytes (four initials and two 4-byte
  // numbers), then three 4-byte numbers, the second of which is the frame count.
  return afterTicketAt(r) + 4 * 4 + 1 + kRecordedHighScoreRows * 12 + 3 * 4;
}

// The bytes of r in format version 1, which has no ticket.
Bytes versionOne(const Recording& r) {
  Bytes b = encodeRecording(r);
  const std::size_t ticketAt = kNameAt + 1 + r.buildName.size();
  // The ticket's length byte goes along with its text: version 1 runs straight from the build name
  // into the rules checksum.
  b.erase(b.begin() + static_cast<std::ptrdiff_t>(ticketAt),
          b.begin() + static_cast<std::ptrdiff_t>(ticketAt + 1 + r.ticket.size()));
  b[kVersionAt] = 1;
  return resealed(b);
}

TEST(RecordingFile, RoundTripKeepsEveryField) {
  const Recording r = sampleRecording();
  const Bytes bytes = encodeRecording(r);
  Recording back;
  std::string error;
  ASSERT_TRUE(decodeRecording(bytes.data(), bytes.size(), back, error)) << error;
  EXPECT_EQ(back, r);
  // One encoding per recording: decoding and encoding again changes nothing.
  EXPECT_EQ(encodeRecording(back), bytes);
}

TEST(RecordingFile, VersionOneReadsAsUnticketed) {
  const Recording r = sampleRecording();
  Recording back;
  std::string error;
  const Bytes old = versionOne(r);
  ASSERT_TRUE(decodeRecording(old.data(), old.size(), back, error)) << error;
  EXPECT_EQ(back.ticket, "");
  Recording unticketed = r;
  unticketed.ticket.clear();
  EXPECT_EQ(back, unticketed);
  // Written again it is version 2 with an empty ticket: one byte more.
  const Bytes again = encodeRecording(back);
  EXPECT_EQ(again[kVersionAt], 2);
  EXPECT_EQ(again.size(), old.size() + 1);
}

TEST(RecordingFile, EmptyRunRoundTrips) {
  Recording r;
  // An empty build name is refused, so even a recording without frames needs one character here.
  r.buildName = "b";
  const Bytes bytes = encodeRecording(r);
  Recording back;
  std::string error;
  ASSERT_TRUE(decodeRecording(bytes.data(), bytes.size(), back, error)) << error;
  EXPECT_EQ(back, r);
}

TEST(RecordingFile, ChecksumIsZlibsCrc32) {
  // The check value every CRC-32 (zlib, PNG, Python's zlib.crc32) gives.
  const char text[] = "123456789";
  EXPECT_EQ(crc32(0, text, 9), 0xCBF43926u);
  // The result of one call is the start value of the next, so data can be fed in pieces, here 4
  // bytes and then 5.
  EXPECT_EQ(crc32(crc32(0, text, 4), text + 4, 5), 0xCBF43926u);
}

TEST(RecordingFile, BuildNameFitsTheFormat) {
  const std::string name = buildName();
  ASSERT_FALSE(name.empty());
  EXPECT_LE(name.size(), kMaxBuildNameLength);
  // Space to tilde. A byte of 0x80 or more fails as well, whether char is signed and reads it as
  // negative or unsigned and past the upper limit.
  for (char c : name) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << name;
  Recording r = sampleRecording();
  r.buildName = name;
  const Bytes bytes = encodeRecording(r);
  EXPECT_EQ(decodeError(bytes), "(accepted)");
}

struct DamageCase {
  const char* what;
  std::function<Bytes(const Recording&, Bytes)> damage;
  const char* expected;  // a part of the error line
};

Bytes cut(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}

// For damage that a Recording can hold: the encoder writes the bad field without refusing it, and
// the size and checksum come out right with no resealing.
Bytes encoded(Recording r, const std::function<void(Recording&)>& change) {
  change(r);
  return encodeRecording(r);
}

// Where a case breaks more than one rule, the expected text also fixes which check comes first.
const DamageCase kDamaged[] = {
    {"empty file", [](const Recording&, Bytes) { return Bytes{}; }, "is empty"},
    {"cut inside the magic", [](const Recording&, Bytes b) { return cut(b, 5); },
     "is truncated: 5 bytes"},
    {"cut in half", [](const Recording&, Bytes b) { return cut(b, b.size() / 2); },
     "is truncated: "},
    {"last byte missing", [](const Recording&, Bytes b) { return cut(b, b.size() - 1); },
     "is truncated: "},
    {"another kind of file",
     [](const Recording&, Bytes b) {
       b[0] = 'P';
       b[1] = 'K';
       return b;
     },
     "is not a Kembrik recording"},
    {"line ends mangled by a text-mode copy",
     [](const Recording&, Bytes b) {
       b.erase(b.begin() + 4);
       return b;
     },
     "is not a Kembrik recording"},
    {"newer format version",
     [](const Recording&, Bytes b) {
       // Not resealed: the version has to be judged before the checksum, so that a newer file is
       // reported as newer and not as damaged.
       b[kVersionAt] = 3;
       return b;
     },
     "format version 3; this build reads versions 1 to 2"},
    {"format version 0",
     [](const Recording&, Bytes b) {
       b[kVersionAt] = 0;
       return b;
     },
     "format version 0; this build reads versions 1 to 2"},
    {"size field over the cap",
     [](const Recording&, Bytes b) {
       // The size now claims at least 0x40000000 bytes, 1 GiB, while the file stays small. The cap
       // must be tested before the size is compared with the real length, or this would be
       // reported as truncated.
       b[kSizeAt + 3] = 0x40;
       return b;
     },
     "is too large"},
    {"bytes after the end",
     [](const Recording&, Bytes b) {
       b.push_back(0);
       return b;
     },
     "1 bytes after its end"},
    {"a flipped bit",
     [](const Recording& r, Bytes b) {
       b[frameClocksAt(r)] ^= 0x04;
       return b;
     },
     "checksum does not match"},
    {"size field too small for any recording",
     [](const Recording&, Bytes b) {
       b = cut(b, 17);
       // The field agrees with the 17 bytes that are left, so the file is neither truncated nor
       // too long and only the lower limit can refuse it.
       b[kSizeAt] = 17;
       b[kSizeAt + 1] = b[kSizeAt + 2] = b[kSizeAt + 3] = 0;
       return b;
     },
     "its size field says 17 bytes"},
    {"empty build name",
     [](const Recording& r, Bytes) {
       return encoded(r, [](Recording& x) { x.buildName.clear(); });
     },
     "build name of 0 characters"},
    {"build name with a line break",
     [](const Recording& r, Bytes) {
       return encoded(r, [](Recording& x) { x.buildName = "two\nlines"; });
     },
     "build name that is not printable"},
    {"sound switch neither on nor off",
     [](const Recording& r, Bytes b) {
       // The 16 skips the four 4-byte numbers ahead of the switch.
       b[afterTicketAt(r) + 16] = 2;
       return resealed(b);
     },
     "sound switch of 2"},
    {"ticket over 200 characters",
     [](const Recording& r, Bytes) {
       return encoded(r, [](Recording& x) { x.ticket = std::string(201, 'k'); });
     },
     "ticket of 201 characters"},
    {"ticket with a control character",
     [](const Recording& r, Bytes) {
       return encoded(r, [](Recording& x) { x.ticket = "kt1.\x1b[2J"; });
     },
     "ticket that is not printable"},
    {"version 1 read without a ticket",
     [](const Recording& r, Bytes) {
       // Cut two bytes into the field after the build name, and the checksum.
       return resealed(cut(versionOne(r), kNameAt + 1 + r.buildName.size() + 2 + 4));
     },
     "ends inside the rules checksum"},
    {"initials without an end",
     [](const Recording& r, Bytes) {
       return encoded(r, [](Recording& x) { x.highScores[4].initials = {'A', 'B', 'C', 'D'}; });
     },
     "initials without an end"},
    {"bytes after the end of initials",
     [](const Recording& r, Bytes) {
       return encoded(r, [](Recording& x) { x.highScores[0].initials = {'A', 0, 'B', 0}; });
     },
     "bytes after the end of initials"},
    {"game started before the first frame",
     [](const Recording& r, Bytes) {
       return encoded(r, [](Recording& x) { x.gameStartFrame = 0; });
     },
     "starts its game at frame 0 of 6"},
    {"game started after the last frame",
     [](const Recording& r, Bytes) {
       return encoded(r, [](Recording& x) { x.gameStartFrame = 8; });
     },
     "starts its game at frame 8 of 6"},
    {"message for a frame after the end",
     [](const Recording& r, Bytes) {
       // With 6 frames a message for frame 7 is still allowed, as the sample's last ones are; 8 is
       // the first too far.
       return encoded(r, [](Recording& x) { x.messages.push_back({8, 0x0200, 0, 0}); });
     },
     "message for frame 8 of 6"},
    {"more frames than bytes",
     [](const Recording& r, Bytes b) {
       // The count goes from 6 to 0x10000006, which is 268435462.
       b[frameClocksAt(r) - 8 + 3] = 0x10;  // the frame count's top byte
       return resealed(b);
     },
     "claims 268435462 frames"},
    {"a number in a longer form than needed",
     [](const Recording& r, Bytes b) {
       const std::size_t at = frameClocksAt(r);  // the first clock step, one byte
       // The top bit says that another byte follows, and the zero byte adds nothing, so this is
       // the same value in two bytes. Accepting it would give one recording two encodings.
       b[at] |= 0x80;
       b.insert(b.begin() + static_cast<std::ptrdiff_t>(at) + 1, 0);
       return resealed(b);
     },
     "longer form than needed in the frame clocks"},
    {"a number over 32 bits",
     [](const Recording& r, Bytes b) {
       const std::size_t at = frameClocksAt(r);
       // Seven bits from each byte make 35, all of them set; the fifth byte has room for only
       // four, 0x0F at most.
       const std::uint8_t wide[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
       b[at] = wide[0];
       b.insert(b.begin() + static_cast<std::ptrdiff_t>(at) + 1, wide + 1, wide + 5);
       return resealed(b);
     },
     "over 32 bits in the frame clocks"},
    {"claimed result cut short",
     [](const Recording& r, Bytes b) {
       // Takes the last four bytes of the claimed result and leaves the checksum's place behind
       // them for resealed() to fill.
       b.erase(b.end() - 8, b.end() - 4);
       return resealed(b);
     },
     "ends inside the claimed result"},
    {"unread bytes before the checksum",
     [](const Recording& r, Bytes b) {
       b.insert(b.end() - 4, 3, 0);
       return resealed(b);
     },
     "3 unread bytes before its checksum"},
};

class DamagedRecording : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedRecording, IsRefusedWithItsReason) {
  const Recording r = sampleRecording();
  const Bytes damaged = GetParam().damage(r, encodeRecording(r));
  const std::string error = decodeError(damaged);
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << GetParam().what << ": " << error;
  // A message that quoted the build name with a line break as it stands would fail here.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedRecording, testing::ValuesIn(kDamaged));

}  // namespace
