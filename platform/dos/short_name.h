// DOS's 8.3 names: which bytes a name may hold, which host names already are an 8.3 name, the
// short name a DOS emulator makes up for one that is not (LongFileName.txt is LONGFI~1.TXT),
// and a typed name cut to 8.3 as DOS cuts it. All names here are CP437 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dos {

// Letters, digits, the punctuation DOS allows, DEL (7Fh) and every byte from 80h. Not the
// control bytes, the blank, nor " * + , . / : ; < = > ? [ \ ] |.
bool IsDosNameByte(uint8_t byte);

// 1 to 8 name bytes, then optionally '.' and 1 to 3 more; letter case does not matter.
bool IsShortName(std::string_view name);

// What a generated short name is made of, as the emulator makes it: the first six name bytes
// before the first dot (blanks and other bytes DOS forbids left out) and the first three of the
// last extension, upper-cased. Leading dots start nothing: ".hidden" has the stem HIDDEN, and
// "my.long.name.txt" is MY and TXT.
struct ShortStem {
  std::string base;
  std::string extension;
};
ShortStem StemOf(std::string_view longName);

// The stem numbered: LONGFI~1.TXT. The base gives up its last bytes to a number of several
// digits, so that the name stays within eight (LONGF~10.TXT).
std::string NumberedName(const ShortStem& stem, unsigned number);

// A name of one of DOS's own devices (CON, AUX, PRN, NUL, CLOCK$, COM1 to COM4, LPT1 to LPT3),
// with any extension: DOS opens the device under it in every directory, never a file.
bool IsDeviceName(std::string_view dosName);

// One component of a typed name as DOS reads it: the name cut to eight bytes and the extension
// to three, blanks that end either part dropped, a dot without extension dropped, upper-cased
// ("zov.exexx" is ZOV.EXE, "ZOV .EXE" too, "NOEXT." is NOEXT). What no 8.3 name can become, such as a second dot, is kept as
// it stands, so that it finds nothing.
std::string CutToShortName(std::string_view typed);

}  // namespace dos
