// Finding DOS names on a drive mounted from a disk image: each component is looked for among
// the entries of its folder in the image, by the name DOS sees there, as long as the
// variant's DOS can type it; the full-name limits of DOS apply as on a folder drive.
#pragma once

#include <vector>

#include "failure/fault.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/emulator_variant.h"
#include "platform/dos/image_volume.h"

namespace dos {

struct ImageHit {
  bool isDirectory = true;  // the root itself, or a folder
  VolumeEntry entry;        // the entry found; none for the root
  Components matched;       // the names of the entries on the way, the last one included
};

// Kind::NotFound (2) or Kind::PathNotFound (3) faults naming the image for a name that is not
// there; the volume's own faults as it gives them.
failure::Result<ImageHit> LookUpInImage(ImageVolume& volume, const Components& components,
                                        Variant variant);

// The entries of a folder of the image, each with whether the variant's DOS can open it by
// its name.
struct ImageListed {
  VolumeEntry entry;
  bool opens = true;
};
failure::Result<std::vector<ImageListed>> ListImageFolder(ImageVolume& volume,
                                                          const Components& folder,
                                                          Variant variant);

}  // namespace dos
