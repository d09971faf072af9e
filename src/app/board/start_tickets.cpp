/*
 * Makes and checks signed start tickets. The key that openOrCreate loads or creates signs the body
 * that issue builds; check signs the same part of a received text again and compares. For a ticket
 * that passes, signedTicketFault sets the least time that must lie between ticket and upload, and
 * ticketVouchesForPace the most.
 */
#include "app/board/start_tickets.h"

#include "app/board/hex_text.h"
#include "replay/start_ticket.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::size_t kNonceBytes = 16;

std::runtime_error keyError(const std::string& path, const std::string& what) {
  return std::runtime_error("ticket key " + path + ": " + what);
}

}  // namespace

TicketKey TicketKey::openOrCreate(const std::string& path) {
  TicketKey k;
  // Only a missing file leads to a new key. A symbolic link fails with ELOOP under O_NOFOLLOW and
  // ends in the throw below.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    if (RAND_bytes(k.key_.data(), static_cast<int>(k.key_.size())) != 1)
      throw keyError(path, "no random bytes to make it from");
    // When two processes find no key at once, O_EXCL lets one create it; the other throws instead
    // of overwriting it.
    const int out =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) throw keyError(path, std::string("cannot create: ") + std::strerror(errno));
    const bool written =
        ::write(out, k.key_.data(), k.key_.size()) == static_cast<ssize_t>(k.key_.size()) &&
        ::fsync(out) == 0;
    ::close(out);
    if (!written) throw keyError(path, "cannot write");
    return k;
  }
  if (fd < 0) throw keyError(path, std::string("cannot open: ") + std::strerror(errno));
  struct stat st {};
  // fstat asks about the opened file, so what is checked is what is read, even if the path changes
  // meanwhile. Mode 0640 fails, since 0640 & 077 is 040; 0400 passes.
  const bool stated = ::fstat(fd, &st) == 0;
  if (!stated || !S_ISREG(st.st_mode) || (st.st_mode & 077) != 0 || st.st_uid != ::geteuid()) {
    ::close(fd);
    throw keyError(path, "must be a file of this user's, readable by no one else (mode 0600)");
  }
  const ssize_t n = ::read(fd, k.key_.data(), k.key_.size());
  char extra = 0;
  // Looks for a 33rd byte: even a newline after the 32 key bytes gets the file refused.
  const bool more = ::read(fd, &extra, 1) > 0;
  ::close(fd);
  if (n != static_cast<ssize_t>(k.key_.size()) || more) throw keyError(path, "is not a key");
  return k;
}

std::string TicketKey::sign(const std::string& body) const {
  std::uint8_t mac[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
       reinterpret_cast<const unsigned char*>(body.data()), body.size(), mac, &length);
  return lowerHex(mac, length);
}

SignedTicket TicketKey::issue(long long nowMs) const {
  std::uint8_t nonce[kNonceBytes];
  if (RAND_bytes(nonce, sizeof nonce) != 1)
    throw std::runtime_error("no random bytes for a ticket");
  SignedTicket t;
  // For example, nowMs 1700000000000 gives startClock 3487918080.
  t.issuedAtMs = nowMs;
  // The game's clock starts where the server's clock stands (mod 2^32).
  t.startClock = static_cast<std::uint32_t>(nowMs);
  t.nonce = lowerHex(nonce, sizeof nonce);
  const std::string body = std::string(kStartTicketPrefix) + "." + std::to_string(t.issuedAtMs) +
                           "." + std::to_string(t.startClock) + "." + t.nonce;
  t.text = body + "." + sign(body);
  return t;
}

std::optional<SignedTicket> TicketKey::check(const std::string& text) const {
  std::optional<StartTicket> read = readStartTicket(text);
  if (!read) return std::nullopt;
  // The signature, the last field, is over everything before its dot.
  const std::size_t dot = text.rfind('.');
  const std::string expected = sign(text.substr(0, dot));
  // The time this takes does not tell where the first difference is. It reads 64 characters after
  // the dot, so it relies on readStartTicket to refuse a shorter signature.
  if (CRYPTO_memcmp(expected.data(), text.data() + dot + 1, expected.size()) != 0)
    return std::nullopt;
  // Only this board signs, and it signs its own clock's milliseconds: the
  // time fits a long long.
  return SignedTicket{static_cast<long long>(read->issuedAtMs), read->startClock,
                      std::move(read->nonce), text};
}

std::string signedTicketFault(const TicketKey& key, const std::string& ticketText,
                              std::uint32_t startClock, std::uint32_t durationMs, long long nowMs,
                              std::optional<SignedTicket>& ticket) {
  // Stays filled when a later test refuses the game, so a filled ticket does not mean that there
  // is no fault.
  ticket = key.check(ticketText);
  if (!ticket) return "the ticket is not one this board gave";
  if (ticket->startClock != startClock) return "the game did not start on its ticket's clock";
  const long long since = nowMs - ticket->issuedAtMs;
  // With a ticket from 1000 and an upload at 61000, a game of 60000 ms passes and one of 60001 is
  // refused. A clock set back makes since negative, which fails for any duration and is shown as
  // 0.
  if (since < static_cast<long long>(durationMs))
    return "the game lasted " + std::to_string(durationMs) + " ms but was uploaded " +
           std::to_string(since < 0 ? 0 : since) + " ms after its ticket";
  return "";
}

bool ticketVouchesForPace(const SignedTicket& ticket, std::uint32_t durationMs, long long nowMs,
                          long long graceMs) {
  // With a ticket from 1000, a game of 60000 ms and a grace of 30000, uploads up to and including
  // 91000 count.
  return nowMs - ticket.issuedAtMs <= static_cast<long long>(durationMs) + graceMs;
}
