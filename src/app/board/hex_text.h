// Bytes as lowercase hexadecimal digits, two a byte (ids, nonces, signatures).
#pragma once

#include <cstddef>
#include <string>

// (replay/start_ticket.h's isLowerHex tells such text.)
std::string lowerHex(const unsigned char* data, std::size_t size);
