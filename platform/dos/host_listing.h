// The host's own listing of one folder, in the order the host gives it (readdir order): the
// emulator numbers its short names in that order, so nothing here sorts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "failure/fault.h"

namespace dos {

struct HostListed {
  std::string hostName;  // as the host lists it
  bool isDirectory = false;
};

// dir joined with name by one '/', also when dir is "/".
std::string JoinHostPath(const std::string& dir, const std::string& name);

// The regular files and directories of hostDir (symbolic links followed; devices, FIFOs,
// sockets and dangling links are not there), of those whose host name wanted lets through,
// "." and ".." left out. A folder that cannot be read to its end, at once or part-way, is a
// Kind::Unreadable fault with the folder and the host's cause, never a shorter listing: the
// emulator numbers short names in the listing's order, and a name counted in a shorter one
// would lead to another file. One that is not there (any more) is not found.
failure::Result<std::vector<HostListed>> ListHostFolder(
    const std::string& hostDir, const std::function<bool(std::string_view)>& wanted);

// The same, each entry handed to visit as it is read (its host name, whether a directory)
// rather than kept: a folder of many entries is not held in memory whole.
failure::Status VisitHostFolder(const std::string& hostDir,
                                const std::function<bool(std::string_view)>& wanted,
                                const std::function<void(std::string_view, bool)>& visit);

// The fault of a folder whose listing failed, from the host call's own: one that is not there
// (any more) is not found, any other leaves what it holds unknown.
failure::Fault UnreadableFolder(failure::Fault fault);

}  // namespace dos
