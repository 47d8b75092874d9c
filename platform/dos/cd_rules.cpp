#include "platform/dos/cd_rules.h"

namespace dos {

// 0.74-3: drive_iso.cpp gives DOS_ATTR_ARCHIVE in a find (ARCHIVE | READ_ONLY only in the
// attribute call), keeps associated files, and DOS_PackDate masks year-1980 to 7 bits.
// staging 0.82.2: the find sets read_only alone, and the date is clamped. DOSBox-X
// 2026.08.02: ARCHIVE | READ_ONLY, and it scans the descriptors for the primary one. Of the
// sheet's file names, staging's GetRealFileName goes through to_native_path, which matches
// every letter case; 0.74 and DOSBox-X stat the name as written.
CdRules CdRulesOf(Variant variant) {
  switch (variant) {
    case Variant::Staging: return {0x01, 0x11, true, true, true, false, true, false, true};
    case Variant::X: return {0x21, 0x31, true, true, false, true, true, true, false};
    case Variant::Dosbox074: break;
  }
  return {0x20, 0x10, false, false, false, false, false, false, false};
}

}  // namespace dos
