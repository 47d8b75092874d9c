#include "platform/dos/fat_entry.h"

#include "platform/dos/dos_codes.h"

namespace dos {
namespace {

uint32_t Le16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

// The part of the name field up to its trailing blanks.
std::string Trimmed(const uint8_t* bytes, size_t length) {
  while (length > 0 && bytes[length - 1] == ' ') --length;
  return std::string(reinterpret_cast<const char*>(bytes), length);
}

FatEntryKind KindOf(const uint8_t* bytes) {
  if (bytes[0] == 0x00) return FatEntryKind::End;
  if (bytes[0] == 0xE5) return FatEntryKind::Deleted;
  const uint8_t attributes = bytes[11];
  if ((attributes & 0x3F) == 0x0F) return FatEntryKind::LongName;
  if (attributes & AttrVolume) return FatEntryKind::Label;
  if (bytes[0] == '.') return FatEntryKind::Dot;
  return FatEntryKind::File;
}

}  // namespace

FatEntry DecodeFatEntry(const uint8_t* bytes, bool fat32) {
  FatEntry entry;
  entry.kind = KindOf(bytes);
  std::string base = Trimmed(bytes, 8);
  // A name whose first byte is E5h keeps 05h there, so that it does not read as deleted.
  if (!base.empty() && static_cast<uint8_t>(base[0]) == 0x05) base[0] = static_cast<char>(0xE5);
  const std::string extension = Trimmed(bytes + 8, 3);
  entry.name = extension.empty() ? base : base + "." + extension;
  entry.attributes = bytes[11];
  entry.created = Le16(bytes + 16) << 16 | Le16(bytes + 14);
  entry.modified = Le16(bytes + 24) << 16 | Le16(bytes + 22);
  entry.firstCluster = Le16(bytes + 26) | (fat32 ? Le16(bytes + 20) << 16 : 0);
  entry.size = Le32(bytes + 28);
  return entry;
}

}  // namespace dos
