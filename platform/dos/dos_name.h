// DOS names taken apart: drive, and the directories and name from that drive's root.
//
// '\' and '/' both separate; "X:" picks a drive; a name without a leading separator goes on
// from the drive's current directory. '.' is dropped and '..' goes up one level, on the DOS
// components alone, so the host never sees either. Every other component is cut to 8.3 as
// DOS cuts it (ZOV.EXEXX is ZOV.EXE), upper-cased as the emulator's DOS does it; a
// name with a byte that DOS refuses names nothing. Nothing here touches the host.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/variant_names.h"

namespace dos {

using Components = std::vector<std::string>;  // DOS names (CP437, upper case), root first

// The longest full names DOS has ("C:\" and the path from the root): a directory 66
// characters (its 64-byte current-directory field), a file 79 (an 80-byte path buffer).
inline constexpr size_t MaxDirectoryName = 66;
inline constexpr size_t MaxFileName = 79;

struct ParsedName {
  uint8_t drive = 0;  // 0 is A:
  Components components;
};

// currentDirectories[d] is drive d's current directory; currentDrive 0 is A:. A name that can
// name nothing is DOS's answer for it: ErrFileNotFound for the empty name, else
// ErrPathNotFound.
failure::Result<ParsedName> ParseDosName(std::string_view name, uint8_t currentDrive,
                                         const std::array<Components, 26>& currentDirectories,
                                         const VariantNames& rules);

// Length of "X:\" followed by the first count components joined with '\'.
size_t FullNameLength(const Components& components, size_t count);

// "X:\A\B" for the components.
std::string ShownDosName(uint8_t drive, const Components& components);
// "A\B": the components without drive and leading '\'.
std::string ShownPath(const Components& components);

}  // namespace dos
