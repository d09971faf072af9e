// CRC-32 as zlib computes it (reflected polynomial 0xEDB88320), so that any
// tool can check a recording: Python's zlib.crc32 gives the same number.
#pragma once

#include <cstddef>
#include <cstdint>

// Continues a CRC over more bytes: crc32(crc32(0, a), b) is the CRC of a then b.
std::uint32_t crc32(std::uint32_t crc, const void* data, std::size_t size);
