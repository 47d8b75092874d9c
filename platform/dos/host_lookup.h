// Finding DOS components in the host directory tree under a drive's root.
//
// Each component is matched against the entries of its host directory without regard to
// letter case: the host name is turned from UTF-8 into CP437 (a name CP437 cannot show is
// never matched) and both go through the CP437 upper-case table. An entry whose CP437 name is
// byte for byte the component wins; otherwise the first in byte order of host names, so the
// same name always finds the same entry. Only regular files and directories exist, following
// symbolic links; a dangling or looping link is not there. The directory is read anew every
// time: a file the host made a moment ago is found.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/dos_name.h"

namespace dos {

struct HostEntry {
  uint16_t error = 0;     // 0, ErrFileNotFound, ErrPathNotFound or a mapped host error
  std::string hostPath;   // the root followed by the matched host names
  Components matched;     // the host names of the entries found, in CP437
  uint8_t drive = 0;      // the drive the name is on, 0 is A:
  bool isDirectory = false;
  bool ownerWritable = false;
  bool dotName = false;   // the host name of the last entry begins with '.'
};

// Looks the components up below hostRoot (an existing directory); no components is the root
// itself. The full-name limits of DOS apply: a directory beyond 66 characters, or a file beyond
// 79, is not found.
HostEntry LookUp(const std::string& hostRoot, const Components& components);

// dir joined with name by one '/', also when dir is "/".
std::string JoinHostPath(const std::string& dir, const std::string& name);

}  // namespace dos
