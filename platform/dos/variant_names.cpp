#include "platform/dos/variant_names.h"

#include "platform/cp437/codepage.h"

namespace dos {
namespace {

bool Punctuation(uint8_t byte) {
  return std::string_view("$#@()!%{}`~_-.*?&'+^").find(static_cast<char>(byte)) !=
         std::string_view::npos;
}

bool Alphanumeric(uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
}

// DOSBox 0.74 takes these bytes and no other in a typed name: of those from 80h, only the
// five its parser lists (so CAFÉ.TXT, and é in any form, name nothing there).
bool Dosbox074TypedByte(uint8_t byte) {
  switch (byte) {
    case 0xF6:
    case 0xFF:
    case 0xA0:
    case 0xE5:
    case 0xBD: return true;
    default: return Alphanumeric(byte) || Punctuation(byte);
  }
}

// dosbox-staging takes every byte from 80h, but no control byte, DEL, nor , ; = [ ] : " < > |.
bool StagingTypedByte(uint8_t byte) {
  return byte >= 0x80 || Alphanumeric(byte) || Punctuation(byte);
}

// The three emulators side by side. Measured beside DOSBox 0.74-3, dosbox-staging 0.82.2 and
// DOSBox-X 2026.08.02 (tests/dos/emulator_answers.cpp holds what each answered).
constexpr VariantNames Dosbox074Names{
    .hostBytes = HostBytes::AsTheyAre,
    .upperCasesAsciiOnly = true,
    .shortNameForLeadingDot = false,
    .forbiddenBytesToUnderscore = false,
    .sortsWhenRead = false,
    .listsDotNames = true,
    .typedCheck = TypedCheck::WholeName,
    .typedByte = Dosbox074TypedByte,
};
constexpr VariantNames StagingNames{
    .hostBytes = HostBytes::AsTheyAre,
    .upperCasesAsciiOnly = true,
    .shortNameForLeadingDot = false,
    .forbiddenBytesToUnderscore = false,
    .sortsWhenRead = false,
    .listsDotNames = false,
    .typedCheck = TypedCheck::EachComponent,
    .typedByte = StagingTypedByte,
};
constexpr VariantNames XNames{
    .hostBytes = HostBytes::Cp437,
    .upperCasesAsciiOnly = true,
    .shortNameForLeadingDot = true,
    .forbiddenBytesToUnderscore = true,
    .sortsWhenRead = true,
    .listsDotNames = true,
    .typedCheck = TypedCheck::None,
    .typedByte = nullptr,
};

// Blanks are taken out of a typed name before its bytes are looked at.
bool AllTaken(std::string_view text, const VariantNames& rules) {
  for (const char c : text) {
    if (c == ' ') continue;
    if (!rules.typedByte(TypedUpperCase(static_cast<uint8_t>(c), rules))) return false;
  }
  return true;
}

}  // namespace

const VariantNames& NamesOf(Variant variant) {
  switch (variant) {
    case Variant::Staging: return StagingNames;
    case Variant::X: return XNames;
    case Variant::Dosbox074: break;
  }
  return Dosbox074Names;
}

uint8_t TypedUpperCase(uint8_t byte, const VariantNames& rules) {
  if (!rules.upperCasesAsciiOnly) return cp437::UpperCase(byte);
  return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 'a' + 'A') : byte;
}

bool TypedNameTaken(std::string_view wholeName, const VariantNames& rules) {
  if (rules.typedCheck != TypedCheck::WholeName) return true;
  if (wholeName.size() >= 2 && wholeName[1] == ':') wholeName.remove_prefix(2);
  for (const char c : wholeName) {
    // Separators are taken apart before the bytes are looked at.
    if (c == '\\' || c == '/') continue;
    if (!AllTaken(std::string_view(&c, 1), rules)) return false;
  }
  return true;
}

bool TypedComponentTaken(std::string_view component, const VariantNames& rules) {
  return rules.typedCheck != TypedCheck::EachComponent || AllTaken(component, rules);
}

}  // namespace dos
