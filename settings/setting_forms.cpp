#include "settings/setting_forms.h"

#include <array>

#include "settings/color_names.h"
#include "settings/dos_text.h"
#include "settings/letters_and_blanks.h"

namespace settings {
namespace {

// A name's index is its stored type less one, so reordering these changes what existing records
// mean.
constexpr std::array<std::string_view, 4> BbsTypeNames = {"QuickBBS", "Remote Access 0.xx",
                                                          "Remote Access 1.xx", "SBBS"};

// "3 (Remote Access 1.xx)", "3" or the name alone give "3"; anything else stays for the
// check to refuse.
std::string BbsTypeFromShown(std::string_view text) {
  text = TrimBlanks(text);
  for (unsigned type = 1; type <= BbsTypeNames.size(); ++type) {
    const std::string number = std::to_string(type);
    const std::string full = number + " (" + std::string(BbsTypeName(type)) + ")";
    if (SameAsciiLetters(text, full) || SameAsciiLetters(text, BbsTypeName(type))) return number;
  }
  return std::string(text);
}

}  // namespace

std::string_view BbsTypeName(unsigned type) {
  return type >= 1 && type <= BbsTypeNames.size() ? BbsTypeNames[type - 1] : std::string_view{};
}

std::string SettingShown(const Setting& setting, ConstRecord record) {
  // For the string kinds this is the length byte, which their cases leave unused.
  const uint8_t byte = record[setting.offset];
  switch (setting.kind) {
    case SettingKind::Path:
    case SettingKind::DateFormat: return DosTextToUtf8(SettingText(setting, record));
    case SettingKind::YesNo: return SettingText(setting, record);
    case SettingKind::BbsType: {
      std::string text = std::to_string(byte);
      // Byte 3 gives "3 (Remote Access 1.xx)"; 0 or 5 has no name and stays a bare number.
      if (const std::string_view name = BbsTypeName(byte); !name.empty()) {
        text += " (" + std::string(name) + ")";
      }
      return text;
    }
    case SettingKind::Color: return ColorText(byte);
  }
  return {};
}

std::optional<std::string> SettingFromShown(const Setting& setting, ConstRecord record,
                                            std::string_view shown) {
  // Blanks around a text are nothing to the dialog, which strips them from every answer; a
  // text form line loses them too.
  if (TrimBlanks(shown) == TrimBlanks(SettingShown(setting, record)))
    return SettingText(setting, record);
  switch (setting.kind) {
    case SettingKind::BbsType: return BbsTypeFromShown(shown);
    case SettingKind::Color:
      if (const auto color = ParseColor(shown)) return std::to_string(*color);
      // Words that name no colour, and plain numbers ParseColor does not take, go on as text.
      break;
    default: break;
  }
  return DosTextFromUtf8(shown);
}

}  // namespace settings
