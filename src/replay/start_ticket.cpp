/*
 * Splits a ticket at its dots into exactly five fields and accepts it only when each is in its one
 * allowed spelling. The signature is checked for form alone and is not kept in the result.
 */
#include "replay/start_ticket.h"

#include <array>
#include <cstddef>

#include "replay/replay_file.h"

namespace {

constexpr std::size_t kNonceDigits = 32;
constexpr std::size_t kSignatureDigits = 64;

// A whole decimal number of at most max, with no sign and no leading zero
// (one encoding per ticket).
bool readDecimal(std::string_view text, std::uint64_t max, std::uint64_t& out) {
  if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) return false;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so v * 10 + digit can neither pass max nor wrap: with max
    // 4294967295 and v 429496729, a digit 5 is taken and a 6 refused.
    if (v > (max - digit) / 10) return false;
    v = v * 10 + digit;
  }
  out = v;
  return true;
}

}  // namespace

bool isLowerHex(std::string_view text, std::size_t digits) {
  if (text.size() != digits) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<StartTicket> readStartTicket(std::string_view ticket) {
  if (ticket.size() > kMaxTicketLength) return std::nullopt;
  std::array<std::string_view, 5> fields;
  std::size_t n = 0;
  while (n < fields.size()) {
    // With no dot left, dot is npos and substr takes the whole rest as the last field.
    const std::size_t dot = ticket.find('.');
    fields[n++] = ticket.substr(0, dot);
    if (dot == std::string_view::npos) break;
    ticket.remove_prefix(dot + 1);
    if (n == fields.size()) return std::nullopt;  // a sixth field
  }
  StartTicket t;
  std::uint64_t clock = 0;
  if (n != fields.size() || fields[0] != kStartTicketPrefix ||
      !readDecimal(fields[1], UINT64_MAX, t.issuedAtMs) ||
      !readDecimal(fields[2], UINT32_MAX, clock) || !isLowerHex(fields[3], kNonceDigits) ||
      !isLowerHex(fields[4], kSignatureDigits))
    return std::nullopt;
  // Fits without loss, since readDecimal held clock to UINT32_MAX.
  t.startClock = static_cast<std::uint32_t>(clock);
  t.nonce = std::string(fields[3]);
  return t;
}
