// The first FAT of a volume, read as the chains need it: the next cluster of each cluster,
// the clusters of a file's chain with every step checked (a free or bad cluster, one outside
// the volume, a loop), and, before a store, whether another chain runs into a file's own.
// DOS reads the first FAT only; so does this.
#pragma once

#include <cstdint>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/fat_layout.h"
#include "platform/dos/image_file.h"

namespace dos {

class FatTable {
 public:
  FatTable(const FatLayout& layout, const ImageFile& image) : layout_(layout), image_(image) {}

  // The cluster after this one in its chain, or 0 at the chain's end; a fault where the FAT
  // leads nowhere a chain may go.
  failure::Result<uint32_t> Follow(uint32_t cluster);
  // The first count clusters of the chain that starts at first. A fault when it ends before
  // them, goes through a cluster twice, or leaves the volume.
  failure::Result<std::vector<uint32_t>> Clusters(uint32_t first, uint64_t count);
  // A fault when a cluster outside the chain leads into it (two files would share the rest
  // of it): reads the whole FAT, a block at a time.
  failure::Status CheckNotJoined(const std::vector<uint32_t>& chain);

 private:
  failure::Result<uint32_t> ValueOf(uint32_t cluster);
  bool IsEnd(uint32_t value) const;

  const FatLayout& layout_;
  const ImageFile& image_;
  // The block of the FAT read last: a chain's entries mostly lie in one.
  uint64_t blockStart_ = 0;
  std::vector<uint8_t> block_;
};

}  // namespace dos
