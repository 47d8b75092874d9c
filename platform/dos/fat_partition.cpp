/*
 * Scans the four partition entries in order and turns the chosen start sector into a byte offset.
 */
#include "platform/dos/fat_partition.h"

namespace dos {
namespace {

constexpr uint32_t TableOffset = 446;
constexpr uint32_t EntryBytes = 16;
constexpr uint32_t NoPartitionSector = 63;

uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

uint64_t PartitionStart(const uint8_t (&mbr)[512]) {
  for (uint32_t i = 0; i < 4; ++i) {
    const uint8_t* entry = mbr + TableOffset + i * EntryBytes;
    // Widened before the product: sector 8388608 times 512 is 4294967296, one past what 32 bits
    // hold.
    if (Le32(entry + 12) != 0) return uint64_t{Le32(entry + 8)} * MbrSectorBytes;
  }
  return uint64_t{NoPartitionSector} * MbrSectorBytes;
}

}  // namespace dos
