// Windows' error codes as the errno values the DOS layer's shared code maps to DOS codes, and
// as the fault a failed Windows call gives.
#pragma once

#include <string>

#include "failure/fault.h"

namespace dos {

int ErrnoFromWindows(unsigned long error);

// The fault of a Windows call that failed with error: the DOS code and kind of its errno
// value, the Windows error itself in hostError and Windows' own words for it.
failure::Fault WindowsFault(failure::HostCall call, unsigned long error, std::string hostPath);

}  // namespace dos
