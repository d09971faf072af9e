/*
 * Turns a Recording into a compact byte stream and back. The stream runs from magic, version and
 * size through the start-up state to the frame clocks, messages, claimed result and a closing CRC.
 * encodeRecording writes it through Writer; decodeRecording first has checkPrologue verify the
 * envelope, then lets readHeader and readBody pull fields through Reader. Both sides must name the
 * fields in the same order, because nothing in the stream labels them. Clocks and message frames
 * are stored as differences, so that typical values take few bytes.
 */
#include "replay/replay_file.h"

#include "replay/crc32.h"

namespace {

constexpr std::uint8_t kMagic[8] = {'K', 'B', 'R', 'K', 0x0D, 0x0A, 0x1A, 0x0A};
// Magic, version and file size: enough to tell what the file claims to be.
constexpr std::size_t kPrologueBytes = sizeof kMagic + 2 + 4;
// The CRC sits at the very end and does not cover itself.
constexpr std::size_t kChecksumBytes = 4;
constexpr std::size_t kResultFields = 6;

// Accepts space to tilde. Bytes from 0x80 up fail whether char is signed or not: they are either
// negative or too large.
bool printable(char c) {
  return c >= 0x20 && c < 0x7F;
}

// Appends fields to out, low byte first whatever the host's byte order. out is public because the
// encoder measures it, patches the size into it and takes its checksum.
class Writer {
 public:
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + n);
  }
  void u8(std::uint8_t v) { out.push_back(v); }
  void u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v));
    u8(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
  // 0x02. This is the shortest form, the only one Reader::varint accepts.
  void varint(std::uint32_t v) {
    while (v >= 0x80) {
      u8(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    u8(static_cast<std::uint8_t>(v));
  }
  // Overwrites four bytes already written; at + 4 must not pass the end of out.
  void putU32At(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }

  std::vector<std::uint8_t> out;
};

// Reads the checked body: every read fails once the data runs out, and the
// first failure's reason is kept.
class Reader {
 public:
  // Keeps the pointer without copying, so the data must outlive the reader.
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  std::size_t position() const { return pos_; }
  // Returns false in every case, so a caller can record the reason and leave in one statement.
  // Later failures do not replace the first reason.
  bool fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
  }

  // All or nothing: if fewer than n bytes remain, neither the target nor the position changes.
  bool bytes(void* to, std::size_t n, const char* what) {
    if (!need(n, what)) return false;
    auto* p = static_cast<std::uint8_t*>(to);
    for (std::size_t i = 0; i < n; ++i) p[i] = data_[pos_ + i];
    pos_ += n;
    return true;
  }
  bool u8(std::uint8_t& v, const char* what) { return bytes(&v, 1, what); }
  bool u32(std::uint32_t& v, const char* what) {
    std::uint8_t b[4];
    if (!bytes(b, 4, what)) return false;
    v = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
        static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return true;
  }
  bool i32(std::int32_t& v, const char* what) {
    std::uint32_t u = 0;
    if (!u32(u, what)) return false;
    v = static_cast<std::int32_t>(u);
    return true;
  }
  bool varint(std::uint32_t& v, const char* what) {
    v = 0;
    for (int i = 0; i < 5; ++i) {
      std::uint8_t b = 0;
      if (!u8(b, what)) return false;
      // The fifth byte lands at bit 28, where only four bits are left. The test also refuses a set
      // continuation bit, so a sixth byte is never read.
      if (i == 4 && b > 0x0F) return fail(std::string("has a number over 32 bits in ") + what);
      v |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) {
        // A last byte of zero after the first is a longer form than needed.
        if (i > 0 && b == 0)
          return fail(std::string("has a number in a longer form than needed in ") + what);
        return true;
      }
    }
    return fail(std::string("has a number over 32 bits in ") + what);
  }

 private:
  bool need(std::size_t n, const char* what) {
    if (!ok()) return false;
    // pos_ never passes size_, so this subtraction cannot wrap, while pos_ + n could for a huge n.
    if (size_ - pos_ < n) return fail(std::string("ends inside ") + what);
    return true;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::string error_;
};

// The printable text of the build name and the ticket.
bool readText(Reader& in, std::size_t length, std::string& out, const char* what) {
  out.assign(length, ' ');
  if (!in.bytes(out.data(), length, what)) return false;
  for (char c : out) {
    if (!printable(c)) return in.fail(std::string("has ") + what + " that is not printable text");
  }
  return true;
}

std::uint32_t littleU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The magic, the version and the sizes, before anything inside is trusted.
bool checkPrologue(const std::uint8_t* data, std::size_t size, unsigned& version,
                   std::string& error) {
  // The magic is compared as far as the data goes, before the length is judged. A three-byte file
  // "abc" is thus no recording, while "KBR" is a truncated one.
  const std::size_t magicSeen = size < sizeof kMagic ? size : sizeof kMagic;
  for (std::size_t i = 0; i < magicSeen; ++i) {
    if (data[i] != kMagic[i]) {
      error = "is not a Kembrik recording";
      return false;
    }
  }
  if (size < kPrologueBytes) {
    error = size == 0 ? "is empty" : "is truncated: " + std::to_string(size) + " bytes";
    return false;
  }
  // Checked before the size and the checksum, so a file in an unsupported version is reported as
  // that and not as damaged.
  version = data[8] | static_cast<unsigned>(data[9]) << 8;
  if (version < kOldestRecordingVersion || version > kRecordingVersion) {
    error = "is a recording of format version " + std::to_string(version) +
            "; this build reads versions " + std::to_string(kOldestRecordingVersion) + " to " +
            std::to_string(kRecordingVersion);
    return false;
  }
  const std::uint32_t declared = littleU32(data + 10);
  if (declared > kMaxRecordingBytes) {
    error = tooLargeReason(declared);
    return false;
  }
  if (size < declared) {
    error = "is truncated: " + std::to_string(size) + " of " + std::to_string(declared) + " bytes";
    return false;
  }
  if (size > declared) {
    error = "is damaged: " + std::to_string(size - declared) + " bytes after its end";
    return false;
  }
  // By now size equals declared, so this floor of 18 bytes keeps the subtraction below, and those
  // in decodeRecording, from wrapping.
  if (declared < kPrologueBytes + kChecksumBytes) {
    error = "is damaged: its size field says " + std::to_string(declared) + " bytes";
    return false;
  }
  const std::size_t body = size - kChecksumBytes;
  // The sum covers the prologue too, so a changed version or size field is caught as well.
  if (crc32(0, data, body) != littleU32(data + body)) {
    error = "is damaged: its checksum does not match its contents";
    return false;
  }
  return true;
}

bool readHeader(Reader& in, unsigned version, Recording& out, std::uint32_t& frameCount,
                std::uint32_t& messageCount) {
  std::uint8_t nameLength = 0;
  if (!in.u8(nameLength, "the build name")) return false;
  if (nameLength == 0 || nameLength > kMaxBuildNameLength)
    return in.fail("has a build name of " + std::to_string(nameLength) + " characters");
  if (!readText(in, nameLength, out.buildName, "a build name")) return false;
  // Version 1 has no ticket field; out.ticket then keeps the value of a fresh Recording. From
  // version 2 on a length of zero is allowed and means no ticket.
  if (version >= 2) {
    std::uint8_t ticketLength = 0;
    if (!in.u8(ticketLength, "the ticket")) return false;
    if (ticketLength > kMaxTicketLength)
      return in.fail("has a ticket of " + std::to_string(ticketLength) + " characters");
    if (!readText(in, ticketLength, out.ticket, "a ticket")) return false;
  }
  std::uint8_t soundOn = 0;
  if (!in.u32(out.rulesChecksum, "the rules checksum") ||
      !in.u32(out.startClock, "the start-up clock") ||
      !in.u32(out.randomState, "the random state") || !in.i32(out.hullSeed, "the hull seed") ||
      !in.u8(soundOn, "the sound switch"))
    return false;
  // Only 0 and 1 are accepted, the two values the encoder writes.
  if (soundOn > 1) return in.fail("has a sound switch of " + std::to_string(soundOn));
  out.soundOn = soundOn == 1;
  for (RecordedRow& row : out.highScores) {
    if (!in.bytes(row.initials.data(), row.initials.size(), "the high scores") ||
        !in.i32(row.score, "the high scores") || !in.i32(row.level, "the high scores"))
      return false;
    // Initials need a zero within their array, and only zeros after it, so that they can be used
    // as a C string and have one stored form.
    std::size_t length = 0;
    while (length < row.initials.size() && row.initials[length] != 0) ++length;
    if (length == row.initials.size()) return in.fail("has initials without an end");
    for (std::size_t i = length; i < row.initials.size(); ++i) {
      if (row.initials[i] != 0) return in.fail("has bytes after the end of initials");
    }
  }
  // The counts are handed back unchecked; readBody compares them with the bytes left before it
  // uses them.
  return in.u32(out.gameStartFrame, "the game's start") && in.u32(frameCount, "the frame count") &&
         in.u32(messageCount, "the message count");
}

bool readBody(Reader& in, std::size_t bytesLeft, std::uint32_t frameCount,
              std::uint32_t messageCount, Recording& out) {
  // Every frame takes at least one byte and every message four, so counts
  // the file cannot hold are refused before anything is allocated for them.
  if (frameCount > bytesLeft || messageCount > bytesLeft / 4)
    return in.fail("claims " + std::to_string(frameCount) + " frames and " +
                   std::to_string(messageCount) + " messages in " + std::to_string(bytesLeft) +
                   " bytes");
  // One past the last frame is valid: a message handed over after it can start a game. The sum is
  // 64-bit so that the largest count does not wrap to 0.
  if (out.gameStartFrame < 1 || out.gameStartFrame > frameCount + 1ull)
    return in.fail("starts its game at frame " + std::to_string(out.gameStartFrame) + " of " +
                   std::to_string(frameCount));
  out.frameClocks.resize(frameCount);
  std::uint32_t clock = out.startClock;
  for (std::uint32_t& c : out.frameClocks) {
    std::uint32_t delta = 0;
    if (!in.varint(delta, "the frame clocks")) return false;
    // Wraps modulo 2^32 just as the encoder's subtraction does, so a clock that runs over
    // survives: 0xFFFFFFF0 followed by 0x10 is stored as 32.
    clock += delta;
    c = clock;
  }
  out.messages.resize(messageCount);
  // Held in 64 bits so that a large delta is caught by the range check instead of wrapping round
  // to an earlier frame.
  std::uint64_t frame = 0;
  for (RecordedMessage& m : out.messages) {
    std::uint32_t delta = 0;
    if (!in.varint(delta, "the messages") || !in.varint(m.message, "the messages") ||
        !in.varint(m.wParam, "the messages") || !in.varint(m.lParam, "the messages"))
      return false;
    frame += delta;
    // Deltas are unsigned, so frames never go backwards, and a delta of 0 means the same frame as
    // the message before. The first message needs at least 1, because counting starts from 0.
    if (frame < 1 || frame > frameCount + 1ull)
      return in.fail("has a message for frame " + std::to_string(frame) + " of " +
                     std::to_string(frameCount));
    m.frame = static_cast<std::uint32_t>(frame);
  }
  RecordedResult& r = out.claimed;
  // The order is that of the list in encodeRecording; changing one without the other would swap
  // results silently.
  std::int32_t* fields[kResultFields] = {&r.score,    &r.level,       &r.shotsFired,
                                         &r.shotHits, &r.shotsMissed, &r.state};
  for (std::int32_t* f : fields) {
    if (!in.i32(*f, "the claimed result")) return false;
  }
  return true;
}

}  // namespace

// Writes the current version, even for a recording decoded from an older one. The lengths of build
// name and ticket must be within the decoder's limits, and messages must be in frame order, or the
// result will not decode.
std::vector<std::uint8_t> encodeRecording(const Recording& r) {
  Writer w;
  w.bytes(kMagic, sizeof kMagic);
  w.u16(kRecordingVersion);
  const std::size_t sizeAt = w.out.size();
  w.u32(0);  // the size, once it is known
  w.u8(static_cast<std::uint8_t>(r.buildName.size()));
  w.bytes(r.buildName.data(), r.buildName.size());
  w.u8(static_cast<std::uint8_t>(r.ticket.size()));
  w.bytes(r.ticket.data(), r.ticket.size());
  w.u32(r.rulesChecksum);
  w.u32(r.startClock);
  w.u32(r.randomState);
  w.i32(r.hullSeed);
  w.u8(r.soundOn ? 1 : 0);
  for (const RecordedRow& row : r.highScores) {
    w.bytes(row.initials.data(), row.initials.size());
    w.i32(row.score);
    w.i32(row.level);
  }
  w.u32(r.gameStartFrame);
  w.u32(r.frameCount());
  w.u32(static_cast<std::uint32_t>(r.messages.size()));
  std::uint32_t clock = r.startClock;
  for (std::uint32_t c : r.frameClocks) {
    // The first difference is taken from the start-up clock, the same base readBody starts from.
    w.varint(c - clock);
    clock = c;
  }
  std::uint32_t frame = 0;
  for (const RecordedMessage& m : r.messages) {
    w.varint(m.frame - frame);
    frame = m.frame;
    w.varint(m.message);
    w.varint(m.wParam);
    w.varint(m.lParam);
  }
  const RecordedResult& c = r.claimed;
  for (std::int32_t v : {c.score, c.level, c.shotsFired, c.shotHits, c.shotsMissed, c.state})
    w.i32(v);
  // The size counts the four checksum bytes still to come. It must be patched in before the next
  // line, since the CRC covers it.
  w.putU32At(sizeAt, static_cast<std::uint32_t>(w.out.size() + kChecksumBytes));
  w.u32(crc32(0, w.out.data(), w.out.size()));
  // out is a member of a local, which a return would copy without the explicit move.
  return std::move(w.out);
}

std::string tooLargeReason(unsigned long long size) {
  // Shifting by 20 turns bytes into whole MiB.
  return "is too large: " + std::to_string(size) + " bytes (a recording holds at most " +
         std::to_string(kMaxRecordingBytes >> 20) + " MiB)";
}

bool decodeRecording(const std::uint8_t* data, std::size_t size, Recording& out,
                     std::string& error) {
  unsigned version = 0;
  if (!checkPrologue(data, size, version, error)) return false;
  // The reader gets only what lies between prologue and checksum, so a field that runs too long
  // fails instead of reading into the CRC.
  const std::size_t end = size - kChecksumBytes;
  Reader in(data + kPrologueBytes, end - kPrologueBytes);
  // Cleared so that nothing from an earlier use shows through. A failure before this point leaves
  // out untouched; one after it can leave it partly filled, so callers must go by the return
  // value.
  out = Recording{};
  std::uint32_t frameCount = 0, messageCount = 0;
  if (readHeader(in, version, out, frameCount, messageCount)) {
    const std::size_t left = end - kPrologueBytes - in.position();
    // A body that reads well must also end exactly at the checksum; leftover bytes mean the counts
    // and the contents disagree.
    if (readBody(in, left, frameCount, messageCount, out) && in.position() != end - kPrologueBytes)
      in.fail("has " + std::to_string(end - kPrologueBytes - in.position()) +
              " unread bytes before its checksum");
  }
  if (in.ok()) return true;
  // The reader's reasons are predicates, giving for example "is damaged: it ends inside the
  // messages".
  error = "is damaged: it " + in.error();
  return false;
}
