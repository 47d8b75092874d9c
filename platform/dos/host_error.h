// The DOS error code for a host errno, as the file services hand them to DOS programs.
#pragma once

#include <cstdint>

namespace dos {

// not found 2, path not found 3, too many open files 4, access denied 5, not enough memory 8,
// anything else 31.
uint16_t DosErrorFromErrno(int error);

}  // namespace dos
