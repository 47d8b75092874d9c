// How each emulator shows an ISO 9660 CD-ROM image to DOS: the attributes its find reports,
// how it cuts an identifier to a DOS name, which entries it skips, how it packs a recorded
// date, and which sector layouts it takes. One row per emulator (cd_rules.cpp), measured
// beside each and read from its drive and image code; the reader itself has no variant test.
#pragma once

#include <cstdint>

#include "platform/dos/emulator_variant.h"

namespace dos {

struct CdRules {
  uint8_t fileAttributes;    // a file's attributes in a find: 20h, 01h or 21h
  uint8_t folderAttributes;  // a folder's: 10h, 11h or 31h (hidden adds 02h in each)
  // The forks cut an extension to three characters and a name without one to eight; 0.74
  // only moves the extension up behind the eighth character and cuts the whole to twelve.
  bool cutToEightThree;
  bool skipAssociated;  // entries flagged "associated file" are neither listed nor found
  bool clampYears;      // a year before 1980 or after 2107 is clamped, not wrapped round
  // The first primary volume descriptor among sectors 16-255 (DOSBox-X), or sector 16 only.
  bool scanDescriptors;
  // A High Sierra volume (the format before ISO 9660: "CDROM" at byte 9 of sector 16, its
  // records' flags a byte earlier) is read by the forks; 0.74 mounts none.
  bool readsHighSierra;
  bool takesMode1Of2448;  // sectors of 2448 bytes (2352 and 96 of subchannel), DOSBox-X only
  // A CUE sheet's FILE name found beside it without regard to letter case (staging, for
  // sheets written on Windows); the others open it only as written.
  bool sheetNamesIgnoreCase;
};

CdRules CdRulesOf(Variant variant);

}  // namespace dos
