// The board's start ticket as a recording carries it:
//   kt1.<issued at, ms since the Unix epoch>.<start clock>.<nonce, 32 hex>.<signature, 64 hex>
// The board alone can tell a signature true; here the ticket is only read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct StartTicket {
  std::uint64_t issuedAtMs = 0;
  std::uint32_t startClock = 0;
};

// The ticket's fields, or nothing when it is not in the ticket's form.
std::optional<StartTicket> readStartTicket(std::string_view ticket);
