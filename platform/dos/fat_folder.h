// The folders of a FAT volume: the fixed root of FAT12 and FAT16, and every other folder
// through its chain, read up to its end entry; and the walk from the root to a folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/fat_entry.h"
#include "platform/dos/fat_layout.h"
#include "platform/dos/fat_table.h"
#include "platform/dos/image_file.h"

namespace dos {

// An entry and where its 32 bytes stand in the image.
struct PlacedEntry {
  FatEntry entry;
  uint64_t where = 0;
};

// DOS counts a folder's entries in 16 bits: a folder that goes on beyond them never ends.
inline constexpr uint32_t MaxFolderEntries = 65536;

class FatFolders {
 public:
  FatFolders(const FatLayout& layout, const ImageFile& image, FatTable& table)
      : layout_(layout), image_(image), table_(table) {}

  // The entries of the folder that starts at the cluster (0: the root), up to its end entry,
  // deleted and long-name ones among them.
  failure::Result<std::vector<PlacedEntry>> Read(uint32_t cluster);
  // The first cluster of the folder the names lead to from the root (0: the root itself); a
  // Kind::PathNotFound fault when one of them is no folder there.
  failure::Result<uint32_t> Walk(const std::vector<std::string>& names);
  // A fault when an entry other than the one at where starts inside the clusters: two files
  // would share them. Reads every folder of the volume once.
  failure::Status CheckNoOtherEntryIn(const std::vector<uint32_t>& clusters, uint64_t where);

 private:
  // Appends the entries of one stretch of the image; false once the end entry is met.
  bool Take(const std::vector<uint8_t>& bytes, uint64_t at, std::vector<PlacedEntry>& entries);

  const FatLayout& layout_;
  const ImageFile& image_;
  FatTable& table_;
};

}  // namespace dos
