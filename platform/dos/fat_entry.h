// One 32-byte entry of a FAT folder, as DOS without a long-name driver reads it: the 8.3 name
// in its eleven bytes, the attributes, the stamps, the first cluster and the size. Long-name
// entries are not entries to it at all, nor are deleted ones, nor the volume label.
#pragma once

#include <cstdint>
#include <string>

namespace dos {

inline constexpr uint32_t FatEntryBytes = 32;

enum class FatEntryKind : uint8_t {
  End,       // the first byte 00h: no entry follows in this folder
  Deleted,   // E5h
  LongName,  // attributes 0Fh: a part of a long name
  Label,     // the volume label
  Dot,       // "." and ".." of a subfolder
  File,      // a file or a folder
};

struct FatEntry {
  FatEntryKind kind = FatEntryKind::End;
  std::string name;  // "README.TXT", "FILES": blanks dropped, the extension after a dot
  uint8_t attributes = 0;
  uint32_t created = 0;   // packed DOS date (high 16 bits) and time
  uint32_t modified = 0;  // the same, of the last change: what DOS itself keeps
  uint32_t firstCluster = 0;
  uint32_t size = 0;
};

// The entry in the 32 bytes; the high half of its first cluster only where the volume is
// FAT32 (FAT12 and FAT16 keep other things there).
FatEntry DecodeFatEntry(const uint8_t* bytes, bool fat32);

// The offset of the modification time in an entry: time then date, two bytes each.
inline constexpr uint32_t FatEntryStampOffset = 22;

}  // namespace dos
