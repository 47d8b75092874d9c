// What the DOS machine's setup asks of the host's environment, one file per host.
#pragma once

#include <optional>
#include <string>

namespace dos {

// The host's current directory; empty when it is gone.
std::string HostCurrentDirectory();
// The running executable as the host knows it; empty when it cannot tell.
std::string RunningExecutable();
// A variable of the host's environment, in UTF-8; none when it is not set.
std::optional<std::string> HostVariable(const char* name);

// What separates the entries of a list of host paths (PATH, DOSBOX_CONF): ':' on POSIX, ';'
// on Windows, whose paths hold ':' after their drive letter.
char HostListSeparator();
// What '~' stands for: HOME on POSIX, USERPROFILE on Windows.
std::string HostHome();

}  // namespace dos
