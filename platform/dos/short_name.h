// DOS's 8.3 names: the short name a DOS emulator makes for a host name (LongFileName.txt is
// LONGFI~1.TXT), how it compares one with a name it is numbering, which of DOS's own devices a
// name opens, and a typed name cut to 8.3 as DOS cuts it. All names here are DOS bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/variant_names.h"

namespace dos {

// The bytes DOS forbids in a name that stands as it is: control bytes, the blank, DEL and
// " + = , ; : < > [ ] | \ ? *.
bool ForbiddenInShownName(uint8_t byte);

// A host name made ready for its DOS name, as the emulator does it: upper-cased, blanks left
// out, the leading dots dropped of a name whose extension would be longer than three bytes
// (".hidden" is HIDDEN; ".x" stays .X where the variant keeps it), and in DOSBox-X each byte
// DOS forbids written '_'.
struct NameForm {
  std::string name;
  size_t baseLength = 0;  // bytes before its first dot
  bool hasDot = false;
  bool isLong = false;  // needs a short name, whatever else the folder holds
};
NameForm FormOf(std::string_view shown, const VariantNames& rules);

// The form as it stands: the DOS name of a host name that needs no short name.
std::string PlainName(const NameForm& form);

// The form numbered: LONGFI~1.TXT, the first bytes of the base and as many as the number leaves
// room for (LONGF~10.TXT), then the last extension's first three.
std::string NumberedName(const NameForm& form, unsigned number);

// A dot that ends a name with no extension is dropped, once ("TRAIL." is TRAIL, "DOTS.." is
// DOTS.), except in "." and "..".
void RemoveTrailingDot(std::string& name);

// How the emulator compares a name it is numbering with a short name already made: a short
// name with '~' only up to that '~' or, for a longer name, up to as many bytes as its base
// leaves beside the number; so a short name that begins with '~' is equal to every name.
// Negative, 0 or positive as strcmp.
int CompareWithShortName(std::string_view name, std::string_view shortName);
// The same with what it looks at measured beforehand: the bytes of name before its first dot,
// at most eight, and in shortName where its '~' stands and how many bytes from there to its
// dot or end.
struct TildeAt {
  size_t tilde;
  size_t numberSize;
};
TildeAt TildeOf(std::string_view shortName);
int CompareWithShortName(std::string_view name, size_t nameBase, std::string_view shortName,
                         TildeAt at);

// A name of one of DOS's own devices (CON, AUX, PRN, NUL, CLOCK$, COM1 to COM4, LPT1 to LPT3),
// with any extension: DOS opens the device under it in every directory, never a file.
bool IsDeviceName(std::string_view dosName);

// One component of a typed name as DOS reads it: the name cut to eight bytes and the extension
// to three, blanks that end either part dropped, a dot without extension dropped, upper-cased
// as the variant's DOS does ("zov.exexx" is ZOV.EXE, "ZOV .EXE" too, "NOEXT." is NOEXT). What no
// 8.3 name can become, such as a second dot, is kept as it stands, so that it finds nothing.
std::string CutToShortName(std::string_view typed, const VariantNames& rules);

// Why a DOS name that a folder lists opens nothing: a device's name, a byte the variant's DOS
// refuses in a typed name, or a second dot, which DOS reads as no name.
enum class Refusal { None, Device, Characters, Dots };
Refusal TypedRefusal(std::string_view dosName, const VariantNames& rules);

}  // namespace dos
