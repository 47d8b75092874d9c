// DOS's 8.3 names: which bytes a name may hold, which host names already are an 8.3 name, the
// short name a DOS emulator makes up for one that is not (LongFileName.txt is LONGFI~1.TXT),
// and a typed name cut to 8.3 as DOS cuts it. All names here are CP437 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/emulator_variant.h"

namespace dos {

// Letters, digits, the punctuation DOS allows, DEL (7Fh) and every byte from 80h. Not the
// control bytes, the blank, nor " * + , . / : ; < = > ? [ \ ] |.
bool IsDosNameByte(uint8_t byte);

// 1 to 8 name bytes, then optionally '.' and 1 to 3 more; letter case does not matter.
bool IsShortName(std::string_view name);

// The same as the emulator's variant tells a host name that it shows as it is from one it
// makes a short name for: 0.74 and staging keep every byte but the blank (C++.TXT, A,B.TXT,
// .X and A.B.C are plain names there), DOSBox-X only the bytes DOS allows.
bool IsShortName(std::string_view name, Variant variant);

// Whether a DOS program can open a name the variant lists: 0.74 and staging list names with
// , ; = [ ] : " < > | or several dots as they are, but their DOS calls refuse them; and a name
// with a wildcard (* ?) opens no file in any.
bool DosCanOpen(std::string_view dosName, Variant variant);

// What a generated short name is made of, as the emulator makes it: the first six name bytes
// before the first dot (blanks and other bytes DOS forbids left out) and the first three of the
// last extension, upper-cased. Leading dots start nothing: ".hidden" has the stem HIDDEN, and
// "my.long.name.txt" is MY and TXT.
struct ShortStem {
  std::string base;
  std::string extension;
};
ShortStem StemOf(std::string_view longName);
// As the variant makes it: 0.74 and staging leave out only blanks (ABC+D~1.TXT, LO+NG;~1.T,X),
// DOSBox-X puts '_' for every other byte DOS forbids (ABC_D~1.TXT, A_B~1.TXT).
ShortStem StemOf(std::string_view longName, Variant variant);
// What one byte of a host name becomes in such a stem: itself upper-cased, '_', or 0 when it
// is left out.
uint8_t StemByte(uint8_t byte, Variant variant);

// The stem numbered: LONGFI~1.TXT. The base gives up its last bytes to a number of several
// digits, so that the name stays within eight (LONGF~10.TXT).
std::string NumberedName(const ShortStem& stem, unsigned number);

// A name of one of DOS's own devices (CON, AUX, PRN, NUL, CLOCK$, COM1 to COM4, LPT1 to LPT3),
// with any extension: DOS opens the device under it in every directory, never a file.
bool IsDeviceName(std::string_view dosName);

// One component of a typed name as DOS reads it: the name cut to eight bytes and the extension
// to three, blanks that end either part dropped, a dot without extension dropped, upper-cased
// ("zov.exexx" is ZOV.EXE, "ZOV .EXE" too, "NOEXT." is NOEXT). What no 8.3 name can become, such as
// a second dot, is kept as it stands, so that it finds nothing.
std::string CutToShortName(std::string_view typed);

}  // namespace dos
