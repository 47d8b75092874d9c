// The partition of a hard-disk image that the emulators mount as its drive: the first of the
// four entries of the master boot record that has a size, whatever its type (they read no
// further: extended partitions are not drives of theirs); sector 63 when none has one, where
// the partitioning tools of DOS put the first partition.
#pragma once

#include <cstdint>

namespace dos {

inline constexpr uint32_t MbrSectorBytes = 512;

// The byte offset of the partition's first sector in the image.
uint64_t PartitionStart(const uint8_t (&mbr)[512]);

}  // namespace dos
