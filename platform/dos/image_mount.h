// What the emulator mounts for an imgmount line: a FAT floppy or hard disk, or a CD-ROM (an
// ISO 9660 image or a CUE sheet, cd_image.h), or nothing with the words the emulator says
// then. Each variant's own rules stand in its table
// (image_rules.h); the volume is opened here and read by the drive from then on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/emulator_variant.h"
#include "platform/dos/image_volume.h"

namespace dos {

// An imgmount line as the configuration holds it.
struct ImageMountLine {
  std::string type;                // -t, lower case; empty: the emulator's default, hdd
  std::string size;                // -size as typed: bytes per sector, sectors, heads, cylinders
  std::string fs;                  // -fs, lower case; empty: fat (iso for a CD-ROM)
  std::vector<std::string> files;  // host paths of the images, in order
  std::string dosVersion;          // [dos] ver of the configuration, for DOSBox-X
  std::string place;               // "FILE:LINE" of the line, for what is told of it
};

// The volume, or a Kind::NotMounted fault whose cause is what the emulator says ("Could not
// extract drive geometry from image.", "Can't create drive from file."), or the reader's own
// fault of an image whose structures lie.
failure::Result<std::shared_ptr<ImageVolume>> MountImage(const ImageMountLine& line,
                                                         Variant variant);

}  // namespace dos
