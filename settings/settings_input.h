// Settings as the command line takes them in: "NAME=VALUE" of --set, and the two forms of a
// file to apply, each read back as --show writes it: "Name = value" lines, or one JSON object
// whose keys are the names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/setting.h"

namespace settings {

// Each reader adds the values it reads, in the text form of setting_forms.h (UTF-8), to values
// in their order. Each reader adds what it reads to values. On a fault it gives false and error
// holds one line to print after the command's name: where, and what is wrong.

// "NAME=VALUE".
bool ReadAssignment(SettingsTable table, std::string_view assignment,
                    std::vector<SettingValue>& values, std::string& error);

// A file in either form: JSON when its first character that is no blank is '{' or '['. source names
// the file in messages.
bool ReadSettingsFile(SettingsTable table, std::string_view source, std::string_view content,
                      std::vector<SettingValue>& values, std::string& error);

}  // namespace settings
