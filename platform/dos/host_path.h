// Host paths as the host writes them: which are absolute, where a folder's name ends, and the
// canonical form that tells two names of one folder apart from two folders. POSIX paths start
// at '/'; Windows ones at a drive letter ("C:\", also with '/') or a share ("\\server\share"),
// and are kept with '/' between the names, which Windows takes as well.
#pragma once

#include <string>
#include <string_view>

#include "failure/fault.h"

namespace dos {

bool IsAbsoluteHostPath(std::string_view path);

// The place of the last separator in path, npos when there is none.
size_t LastHostSeparator(std::string_view path);

// The canonical form of path (links resolved; on Windows the letter case of the disk and
// '/' between the names), relative names taken from base; the host's fault when it does not
// exist or cannot be named (a path longer than the host takes).
failure::Result<std::string> CanonicalHostPath(const std::string& path, const std::string& base);

// A host path as the host's own programs write it, for the user to read: on Windows with '\'
// between the names (C:\BBSROOT\BBS), as it stands on POSIX.
std::string ShownHostPath(std::string_view path);

// A full host path in the spelling that no reader takes for a DOS name: on Windows the
// "\\?\" form (\\?\C:\BBSROOT\BBS\ZOV.EXE, \\?\UNC\server\share\...), as it stands on POSIX.
std::string UnambiguousHostPath(std::string_view path);

}  // namespace dos
