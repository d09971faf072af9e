// The board's start ticket as a recording carries it:
//   kt1.<issued at, ms since the Unix epoch>.<start clock>.<nonce, 32 hex>.<signature, 64 hex>
// The board alone can tell a signature true; here the ticket is only read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The first field: the ticket's form, version 1.
constexpr std::string_view kStartTicketPrefix = "kt1";

struct StartTicket {
  std::uint64_t issuedAtMs = 0;
  std::uint32_t startClock = 0;
  std::string nonce;  // 32 lowercase hex digits
};

// The ticket's fields, or nothing when it is not in the ticket's form.
std::optional<StartTicket> readStartTicket(std::string_view ticket);

// True when text is exactly digits lowercase hexadecimal digits (the
// ticket's nonce and signature; the board's game ids too).
bool isLowerHex(std::string_view text, std::size_t digits);
