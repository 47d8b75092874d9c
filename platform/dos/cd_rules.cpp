#include "platform/dos/cd_rules.h"

namespace dos {

// 0.74-3: drive_iso.cpp gives DOS_ATTR_ARCHIVE in a find (ARCHIVE | READ_ONLY only in the
// attribute call), keeps associated files, and DOS_PackDate masks year-1980 to 7 bits.
// staging 0.82.2: the find sets read_only alone, and the date is clamped. DOSBox-X
// 2026.08.02: ARCHIVE | READ_ONLY, and it scans the descriptors for the primary one.
CdRules CdRulesOf(Variant variant) {
  switch (variant) {
    case Variant::Staging: return {0x01, 0x11, true, true, true, false, false};
    case Variant::X: return {0x21, 0x31, true, true, false, true, true};
    case Variant::Dosbox074: break;
  }
  return {0x20, 0x10, false, false, false, false, false};
}

}  // namespace dos
