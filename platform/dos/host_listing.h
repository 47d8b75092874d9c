// The host's own listing of one folder, in the order the host gives it (readdir order): the
// emulator numbers its short names in that order, so nothing here sorts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct HostListed {
  std::string hostName;  // as the host lists it
  bool isDirectory = false;
};

// dir joined with name by one '/', also when dir is "/".
std::string JoinHostPath(const std::string& dir, const std::string& name);

// The regular files and directories of hostDir (symbolic links followed; devices, FIFOs,
// sockets and dangling links are not there), of those whose host name wanted lets through,
// "." and ".." left out. 0, or the DOS error of a folder that cannot be listed.
uint16_t ListHostFolder(const std::string& hostDir,
                        const std::function<bool(std::string_view)>& wanted,
                        std::vector<HostListed>& listed);

}  // namespace dos
