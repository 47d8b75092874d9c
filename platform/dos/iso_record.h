// One directory record of an ISO 9660 file system, and what the emulator makes of it: the DOS
// name it shows, its attributes and its stamp. Only the record itself is read: Joliet's
// Unicode names stand in another volume descriptor and Rock Ridge's in the system-use bytes
// behind the identifier, and the emulators, reporting DOS 5, read neither.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos/cd_rules.h"

namespace dos {

inline constexpr size_t IsoRecordHead = 33;  // the fixed part, before the identifier

struct IsoRecord {
  uint8_t length = 0;
  uint32_t extent = 0;       // its first sector
  uint32_t size = 0;         // bytes
  uint8_t recorded[7] = {};  // years since 1900, month, day, hour, minute, second, zone
  uint8_t flags = 0;         // 01h hidden, 02h folder, 04h associated file
  std::string ident;         // the identifier's bytes as recorded
};

enum class RecordRead {
  Entry,  // a record
  End,    // one the emulator does not read (extended attributes, interleaving, an
          // identifier of more than 200 bytes): its listing of the folder ends there
  Lie,    // one shorter than its own identifier
};

// Where a record keeps its flags: byte 25, or 24 in High Sierra, which has no time zone.
enum class RecordFormat { Iso9660, HighSierra };

// The record at bytes, of which available bytes are there (its length byte must be > 0).
RecordRead ReadIsoRecord(const uint8_t* bytes, size_t available, IsoRecord& record,
                         RecordFormat format = RecordFormat::Iso9660);

bool IsFolder(const IsoRecord& record);
// "." and ".." (a folder's identifiers 00h and 01h), which no listing shows.
bool IsSelfOrParent(const IsoRecord& record);

// The name DOS sees: the identifier up to its first NUL, for a file without its ";1"
// version and a trailing dot, cut to 8.3 as the variant cuts it, upper case.
std::string IsoDosName(const IsoRecord& record, const CdRules& rules);
uint8_t IsoAttributes(const IsoRecord& record, const CdRules& rules);
// Packed DOS date (high 16 bits) and time, from the recorded local date; the zone is not
// applied, as the emulators do not.
uint32_t IsoStamp(const IsoRecord& record, const CdRules& rules);

}  // namespace dos
