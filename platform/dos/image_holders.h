// Which other programs have a disk image open: an emulator that has it mounted keeps it open
// for as long as the drive is there and reads and writes it by itself, without a lock. A
// store into the image is made only while none does (fat_volume.h says why).
#pragma once

#include <string>
#include <vector>

namespace dos {

// "1234 (dosbox)" for each other process that has the file open, as far as the host lets us
// see (on Linux from /proc, as fuser finds them: our own user's processes, every one for
// root). Empty where the host tells none: on Windows, where our own handle on the image
// would hide another's.
std::vector<std::string> OtherHolders(const std::string& path);

}  // namespace dos
