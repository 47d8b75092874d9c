// The factory of CD-ROM image drives (imgmount -t iso / -t cdrom): an ISO 9660 file, or a CUE
// sheet whose first track is an ISO 9660 data track (MODE1/2048, MODE1/2352, MODE2/2336,
// MODE2/2352; MODE1/2448 for DOSBox-X), read as the given emulator reads it.
//
// The file is taken for a CUE sheet when it is text (no NUL byte in a file of 64 KiB at
// most), else for an image of sectors of 2048 bytes, or of raw sectors of 2352 (MODE1 or
// MODE2) or 2336 bytes, told apart by where the volume descriptor stands, as the emulators
// tell them. A sheet's BIN files are looked for beside it; a sheet that names one elsewhere
// (an absolute path, "..") is refused rather than made to read any file of the host.
//
// Faults, each naming the image (or the missing BIN) in hostPath: Kind::NotFound for an
// image or BIN that is not there, Kind::BadImage for one that is truncated or whose
// structures lie, a sheet the emulator would not read, one without a data track or whose
// first track is audio. The volume reads the image anew at every call and never writes it.
#pragma once

#include <memory>
#include <string>

#include "failure/fault.h"
#include "platform/dos/emulator_variant.h"
#include "platform/dos/image_volume.h"

namespace dos {

failure::Result<std::unique_ptr<ImageVolume>> OpenCdImage(const std::string& hostPath,
                                                          Variant variant);

}  // namespace dos
