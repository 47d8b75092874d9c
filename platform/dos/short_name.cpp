#include "platform/dos/short_name.h"

#include "platform/cp437/codepage.h"

namespace dos {
namespace {

constexpr size_t BaseLength = 8;
constexpr size_t ExtensionLength = 3;
constexpr size_t StemBaseLength = 6;

// Name bytes of part, upper-cased, at most count of them.
std::string NameBytes(std::string_view part, size_t count) {
  std::string kept;
  for (char c : part) {
    if (kept.size() == count) break;
    const auto byte = static_cast<uint8_t>(c);
    if (IsDosNameByte(byte)) kept += static_cast<char>(cp437::UpperCase(byte));
  }
  return kept;
}

bool AllNameBytes(std::string_view part) {
  for (char c : part) {
    if (!IsDosNameByte(static_cast<uint8_t>(c))) return false;
  }
  return true;
}

}  // namespace

bool IsDosNameByte(uint8_t byte) {
  if (byte >= 0x7F) return true;
  if (byte <= ' ') return false;
  return std::string_view("\"*+,./:;<=>?[\\]|").find(static_cast<char>(byte)) ==
         std::string_view::npos;
}

bool IsShortName(std::string_view name) {
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  if (base.empty() || base.size() > BaseLength || !AllNameBytes(base)) return false;
  if (dot == std::string_view::npos) return true;
  const std::string_view extension = name.substr(dot + 1);
  return !extension.empty() && extension.size() <= ExtensionLength && AllNameBytes(extension);
}

ShortStem StemOf(std::string_view longName) {
  const size_t start = longName.find_first_not_of('.');
  if (start == std::string_view::npos) return {};
  longName.remove_prefix(start);
  const size_t firstDot = longName.find('.');
  const size_t lastDot = longName.rfind('.');
  if (lastDot == std::string_view::npos) return {NameBytes(longName, StemBaseLength), ""};
  return {NameBytes(longName.substr(0, firstDot), StemBaseLength),
          NameBytes(longName.substr(lastDot + 1), ExtensionLength)};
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
  for (const char* device : {"CON", "AUX", "PRN", "NUL", "CLOCK$", "COM1", "COM2", "COM3",
                             "COM4", "LPT1", "LPT2", "LPT3"}) {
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
