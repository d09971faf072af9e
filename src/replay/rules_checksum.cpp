/*
 * Folds the rule tables into one running CRC-32 in a fixed order, each table led by its row count.
 * Numbers, names and raw wave data all pass through bytes(), which carries the CRC from call to
 * call. Reordering the calls or changing a number's width therefore gives another checksum for the
 * same tables.
 */
#include "replay/rules_checksum.h"

#include <cstring>
#include <iterator>

#include "enemies/hull_tables.h"
#include "enemies/slide_out.h"
#include "play/spawn_schedule.h"
#include "replay/crc32.h"
#include "resources/wave_table.h"
#include "shots/shot_type.h"

namespace {

// Numbers go in as little-endian bytes, so the checksum is the same on every
// system whatever its byte order or struct layout.
class TableHash {
 public:
  void number(std::int64_t v) {
    std::uint8_t b[8];
    // The shift works on the unsigned value, so negatives go in as two's complement: -2 becomes FE
    // and then seven FF bytes.
    for (int i = 0; i < 8; ++i)
      b[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i));
    bytes(b, sizeof b);
  }
  void bytes(const void* data, std::size_t n) { crc_ = crc32(crc_, data, n); }
  template <int Rows, int Width>
  void names(const char (&table)[Rows][Width]) {
    number(Rows);
    // The NUL is hashed too, so "AB", "C" and "A", "BC" differ; padding after it is left out.
    for (const char* name : table) bytes(name, std::strlen(name) + 1);
  }
  void hulls(const HullSeedEntry* table, int count) {
    number(count);
    for (int i = 0; i < count; ++i) {
      number(table[i].seed);
      number(table[i].flipped);
    }
  }
  std::uint32_t value() const { return crc_; }

 private:
  std::uint32_t crc_ = 0;
};

std::uint32_t computeChecksum() {
  TableHash h;
  h.hulls(standardShipHulls, kStandardHullCount);
  h.hulls(armoredShipHulls, kArmoredHullCount);
  h.names(shotTypeNames);
  h.names(powerNames);
  h.number(static_cast<std::int64_t>(std::size(kSpawnSchedule)));
  for (int v : kSpawnSchedule) h.number(v);
  const WaveResource* waves = allWaves();
  h.number(waveCount());
  for (int i = 0; i < waveCount(); ++i) {
    h.number(waves[i].id);
    h.number(static_cast<std::int64_t>(waves[i].size));
    h.bytes(waves[i].data, waves[i].size);
  }
  return h.value();
}

}  // namespace

std::uint32_t rulesChecksum() {
  static const std::uint32_t checksum = computeChecksum();
  return checksum;
}
