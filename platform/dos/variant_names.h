// How each emulator shows host names to a DOS program and which typed names its DOS takes:
// one row per emulator, the three side by side in variant_names.cpp. The code that makes,
// numbers, lists and opens names walks the row it is given and never asks which emulator it
// is, so a rule that differs by emulator is changed in its row alone.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos/emulator_variant.h"

namespace dos {

// The bytes of a host name as DOS gets them: the host's own bytes (a UTF-8 é is the two bytes
// C3h A9h, shown as ├⌐), or the name turned into code page 437 (é is 82h; a name with a
// character code page 437 lacks is not there).
enum class HostBytes { AsTheyAre, Cp437 };

// Where the emulator's DOS checks the bytes of a typed name: in the whole name before it is
// cut to 8.3, in each component after the cut, or not at all.
enum class TypedCheck { WholeName, EachComponent, None };

struct VariantNames {
  HostBytes hostBytes;
  // Only a-z become A-Z, in host names and typed names alike: é stays é.
  bool upperCasesAsciiOnly;
  // A name that begins with a dot and has no more than three bytes after it (".x") gets a
  // short name, rather than being shown as it is.
  bool shortNameForLeadingDot;
  // A host name with a byte DOS forbids (+ , ; = [ ] : " < > | * ?, control bytes) is a long
  // name, and its short name has '_' for each such byte (A_B~1.TXT for a,b.txt); else the
  // name is shown with those bytes as they are.
  bool forbiddenBytesToUnderscore;
  // The folder's names are put in order once the folder is read (an unstable sort), and a
  // name is looked for while reading in the unsorted list; else each name goes into its
  // place in the sorted list as it is read.
  bool sortsWhenRead;
  // A host name beginning with '.' is listed by find first/next (it opens either way).
  bool listsDotNames;
  TypedCheck typedCheck;
  // For TypedCheck::WholeName and EachComponent: whether a byte may stand in a typed name
  // (after a-z are upper-cased; the separators and the drive's colon are taken apart first).
  bool (*typedByte)(uint8_t byte);
};

const VariantNames& NamesOf(Variant variant);

// Whether the variant's DOS takes the bytes of a typed name, as a whole ("C:\BBS\ZOV.EXE",
// before any cut) or of one component cut to 8.3 ("ZOV.EXE"): a refused one names nothing,
// whatever a drive holds. Disk-image drives apply it too.
bool TypedNameTaken(std::string_view wholeName, const VariantNames& rules);
bool TypedComponentTaken(std::string_view component, const VariantNames& rules);

// A typed byte upper-cased as the variant's DOS does it.
uint8_t TypedUpperCase(uint8_t byte, const VariantNames& rules);

}  // namespace dos
