// The JSON form of the settings: one object, the table's names as keys in the dialog's order;
// texts as strings, Y/N as true/false, the BBS type and the colours as numbers. A stored
// byte that no answer could give (a flag of 7) is written as its number.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/setting.h"

namespace settings {

// The settings of record as one JSON object, indented, with a final newline.
std::string SettingsJson(SettingsTable table, ConstRecord record);

// The chosen settings alone: one as its bare JSON value, several as an object of them.
std::string ChosenSettingsJson(std::span<const Setting* const> settings, ConstRecord record);

// Reads such an object back into values (text form). A text that is no JSON, or of another
// shape (not one object, a value of a kind the setting cannot take), gives false and error
// says where: the parser's line and column.
bool ReadSettingsJson(SettingsTable table, std::string_view source, std::string_view content,
                      std::vector<SettingValue>& values, std::string& error);

}  // namespace settings
