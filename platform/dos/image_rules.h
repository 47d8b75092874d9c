// What each emulator does with a drive mounted from a disk image, where they differ: which
// stamp of an entry find and an open file give, and whether FAT32 volumes mount at all. Which
// bytes a typed name may hold is the variant's rule for every drive (variant_names.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos/emulator_variant.h"

namespace dos {

struct ImageRules {
  // Find and an open file give the entry's creation stamp (0.74) instead of the modification
  // stamp DOS keeps (the forks).
  bool showsCreationStamp;
  // FAT32 volumes are mounted: "Can't create drive from file" in 0.74 and staging; DOSBox-X
  // mounts them only when its DOS reports version 7.1 ([dos] ver=7.1).
  bool mountsFat32;
  bool fat32NeedsVersion71;
  // A hard-disk image given without -size mounts whatever its size, its geometry made up
  // (DOSBox-X); in 0.74 and staging only a whole number of cylinders of 16 heads of 63
  // sectors does, else "Could not extract drive geometry from image.". Each wants the boot
  // record's 55h AAh.
  bool detectsAnyGeometry;
};

ImageRules ImageRulesOf(Variant variant);

// Whether the variant's DOS can open a typed name of the image, by the rules it keeps for every
// drive: no second dot, no byte its parser refuses (DOSBox 0.74's takes only A0h, BDh, E5h,
// F6h and FFh from 80h on: ÉCOLE.TXT, 90h, is listed there but opens nothing).
bool ImageNameOpens(std::string_view dosName, Variant variant);

}  // namespace dos
