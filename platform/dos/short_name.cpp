#include "platform/dos/short_name.h"

#include "platform/cp437/codepage.h"

namespace dos {
namespace {

constexpr size_t BaseLength = 8;
constexpr size_t ExtensionLength = 3;
constexpr size_t StemBaseLength = 6;

// What a byte of a host name becomes in a short name the variant makes: itself upper-cased,
// '_' in its place, or nothing (0).
using StemRule = uint8_t (*)(uint8_t byte);

uint8_t DroppingForbidden(uint8_t byte) { return IsDosNameByte(byte) ? cp437::UpperCase(byte) : 0; }

uint8_t KeepingAllButBlanks(uint8_t byte) { return byte == ' ' ? 0 : cp437::UpperCase(byte); }

uint8_t ReplacingForbidden(uint8_t byte) {
  if (byte == ' ') return 0;
  return IsDosNameByte(byte) ? cp437::UpperCase(byte) : '_';
}

// Name bytes of part, as rule makes them, at most count of them.
std::string NameBytes(std::string_view part, size_t count, StemRule rule = DroppingForbidden) {
  std::string kept;
  for (char c : part) {
    if (kept.size() == count) break;
    if (const uint8_t byte = rule(static_cast<uint8_t>(c)); byte != 0)
      kept += static_cast<char>(byte);
  }
  return kept;
}

template <typename Allowed>
bool AllOf(std::string_view part, Allowed allowed) {
  for (char c : part) {
    if (!allowed(static_cast<uint8_t>(c))) return false;
  }
  return true;
}

bool ShortForm(std::string_view name, bool (*allowed)(uint8_t)) {
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  if (base.empty() || base.size() > BaseLength || !AllOf(base, allowed)) return false;
  if (dot == std::string_view::npos) return true;
  const std::string_view extension = name.substr(dot + 1);
  return !extension.empty() && extension.size() <= ExtensionLength && AllOf(extension, allowed);
}

StemRule StemRuleOf(Variant variant) {
  return variant == Variant::X ? ReplacingForbidden : KeepingAllButBlanks;
}

}  // namespace

bool IsDosNameByte(uint8_t byte) {
  if (byte >= 0x7F) return true;
  if (byte <= ' ') return false;
  return std::string_view("\"*+,./:;<=>?[\\]|").find(static_cast<char>(byte)) ==
         std::string_view::npos;
}

bool IsShortName(std::string_view name) { return ShortForm(name, IsDosNameByte); }

bool IsShortName(std::string_view name, Variant variant) {
  if (variant == Variant::X) return ShortForm(name, IsDosNameByte);
  // 0.74 and staging make a short name only for a name with a blank, more than eight bytes
  // before its first dot, or more than three after it: ".x" is .X and "a.b.c" A.B.C there.
  if (name.empty() || name.find(' ') != std::string_view::npos) return false;
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return name.size() <= BaseLength;
  return dot <= BaseLength && name.size() - dot <= ExtensionLength + 1;
}

bool DosCanOpen(std::string_view dosName, Variant variant) {
  // Wildcards name no one file in any of them.
  if (dosName.find_first_of("*?") != std::string_view::npos) return false;
  if (variant == Variant::X) return true;
  // A name of several dots (A.B.C) is listed there, but opens nothing.
  const size_t dot = dosName.find('.');
  if (dot != std::string_view::npos && dosName.find('.', dot + 1) != std::string_view::npos) {
    return false;
  }
  return dosName.find_first_of(",;=[]:\"<>|") == std::string_view::npos;
}

namespace {

ShortStem StemWith(std::string_view longName, StemRule rule) {
  const size_t start = longName.find_first_not_of('.');
  if (start == std::string_view::npos) return {};
  longName.remove_prefix(start);
  const size_t firstDot = longName.find('.');
  const size_t lastDot = longName.rfind('.');
  if (lastDot == std::string_view::npos) return {NameBytes(longName, StemBaseLength, rule), ""};
  return {NameBytes(longName.substr(0, firstDot), StemBaseLength, rule),
          NameBytes(longName.substr(lastDot + 1), ExtensionLength, rule)};
}

}  // namespace

ShortStem StemOf(std::string_view longName) { return StemWith(longName, DroppingForbidden); }

uint8_t StemByte(uint8_t byte, Variant variant) { return StemRuleOf(variant)(byte); }

ShortStem StemOf(std::string_view longName, Variant variant) {
  return StemWith(longName, StemRuleOf(variant));
}

std::string NumberedName(const ShortStem& stem, unsigned number) {
  const std::string tail = "~" + std::to_string(number);
  const size_t room = tail.size() < BaseLength ? BaseLength - tail.size() : 0;
  std::string name = stem.base.substr(0, room) + tail;
  if (!stem.extension.empty()) name += "." + stem.extension;
  return name;
}

bool IsDeviceName(std::string_view dosName) {
  const std::string base = cp437::UpperCaseText(dosName.substr(0, dosName.find('.')));
  for (const char* device : {"CON", "AUX", "PRN", "NUL", "CLOCK$", "COM1", "COM2", "COM3", "COM4",
                             "LPT1", "LPT2", "LPT3"}) {
    if (base == device) return true;
  }
  return false;
}

namespace {

// DOS pads both parts of a name with blanks, so blanks that end a part after the cut are that
// padding: "ZOV .EXE" is ZOV.EXE, "PROGRAM FILES" is PROGRAM.
std::string_view CutPart(std::string_view part, size_t length) {
  part = part.substr(0, length);
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  return part;
}

}  // namespace

std::string CutToShortName(std::string_view typed) {
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  const size_t dot = typed.find('.');
  if (dot == std::string_view::npos) return cp437::UpperCaseText(CutPart(typed, BaseLength));
  const std::string_view base = CutPart(typed.substr(0, dot), BaseLength);
  const std::string_view extension = CutPart(typed.substr(dot + 1), ExtensionLength);
  if (base.empty() || typed.find('.', dot + 1) != std::string_view::npos) {
    return cp437::UpperCaseText(typed);
  }
  std::string cut = cp437::UpperCaseText(base);
  if (!extension.empty()) cut += "." + cp437::UpperCaseText(extension);
  return cut;
}

}  // namespace dos
