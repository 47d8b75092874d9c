// Finding DOS components in the host directory tree under a drive's root, and the way back
// from a host path to its DOS names.
//
// Each directory on the way is read as its DOS view (directory_view.h) and the component is
// looked up there by its DOS name, so a name is found exactly when the emulator shows it:
// a long host name only through its short name, case twins under one name each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/emulator_variant.h"
#include "platform/dos/image_volume.h"

namespace dos {

struct HostEntry {
  std::string hostPath;  // the root followed by the matched host names
  Components matched;    // the DOS names of the entries found
  uint8_t drive = 0;     // the drive the name is on, 0 is A:
  bool isDirectory = false;
  bool ownerWritable = false;
  bool dotName = false;  // the host name of the last entry begins with '.'
  // On a drive mounted from a disk image (hostPath is then the image): the entry found there,
  // none for the root.
  bool onImage = false;
  VolumeEntry imageEntry;
};

// Looks the components (DOS names, as ParseDosName gives them) up below hostRoot, an existing
// directory; no components is the root itself. The full-name limits of DOS apply: a directory
// beyond 66 characters, or a file beyond 79, is not found. Not found is a fault of
// Kind::NotFound (ErrFileNotFound) or Kind::PathNotFound (ErrPathNotFound); a folder on the
// way that cannot be read is its own fault (Kind::Unreadable, the folder and the host's cause):
// such a name is not found, but need not be missing.
failure::Result<HostEntry> LookUp(const std::string& hostRoot, const Components& components,
                                  Variant variant);

// The DOS names of the host names below hostRoot, one directory after the other; a fault when
// one of them is not seen by DOS or a folder on the way cannot be read.
failure::Result<Components> DosNamesOf(const std::string& hostRoot,
                                       const std::vector<std::string>& hostNames, Variant variant);

}  // namespace dos
