// Start tickets: the server's time as a game starts, a nonce, and an
// HMAC-SHA256 over both with a key this server made at its first start.
//   kt1.<issuedAtMs>.<startClock>.<nonce, 32 hex>.<signature, 64 hex>
// A ticket proves when its game could have started at the earliest; the
// board refuses a game uploaded sooner after its ticket than it lasted. It
// vouches for the game's pace only when the upload also comes soon after the
// game could have ended: a game slowed down to be played better takes longer
// than its recording lasts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct SignedTicket {
  long long issuedAtMs = 0;
  std::uint32_t startClock = 0;
  std::string nonce;
  std::string text;  // the whole ticket
};

class TicketKey {
 public:
  // Reads the key file, or makes it (mode 0600, 32 random bytes) when it is
  // not there. Throws std::runtime_error when the file is unreadable, not
  // the owner's only, or not a key; the key itself never appears in a message.
  static TicketKey openOrCreate(const std::string& path);

  SignedTicket issue(long long nowMs) const;
  // The ticket when text is one this key signed, well formed; nullopt otherwise.
  std::optional<SignedTicket> check(const std::string& text) const;

 private:
  std::string sign(const std::string& body) const;
  std::array<std::uint8_t, 32> key_{};
};

// Why a ticketed game is refused before it is played, or empty: the ticket
// is not ours, belongs to another start, or the game lasted longer than the
// time since its ticket.
std::string signedTicketFault(const TicketKey& key, const std::string& ticketText,
                              std::uint32_t startClock, std::uint32_t durationMs, long long nowMs,
                              std::optional<SignedTicket>& ticket);

// True when a game of durationMs uploaded at nowMs can have been played at
// its own pace since its ticket: at most graceMs after it could have ended
// (time to type initials and send it). A later game is listed as unticketed.
bool ticketVouchesForPace(const SignedTicket& ticket, std::uint32_t durationMs, long long nowMs,
                          long long graceMs);
