#include "settings/settings_input.h"

#include "failure/quoting.h"
#include "settings/letters_and_blanks.h"
#include "settings/settings_json.h"

namespace settings {
namespace {

// Around a name or value of a file, tabs and the CR of a DOS line end count as blanks.
std::string_view Trim(std::string_view text) { return TrimBlanks(text, " \t\r"); }

// "Name = value" or "Name=value": the name before the first '=', the value after it, the
// blanks around both left out as the dialog leaves them out of an answer.
bool ReadPair(SettingsTable table, std::string_view pair, std::vector<SettingValue>& values,
              std::string& error) {
  const size_t equals = pair.find('=');
  if (equals == std::string_view::npos) {
    error = "'Name = value' is wanted, not '" + failure::Quoted(pair, failure::ValueLength) + "'";
    return false;
  }
  const std::string_view name = Trim(pair.substr(0, equals));
  const Setting* setting = FindSetting(table, name);
  if (setting == nullptr) {
    error = UnknownSettingMessage(table, name);
    return false;
  }
  values.push_back({setting, std::string(Trim(pair.substr(equals + 1)))});
  return true;
}

// The text form: a setting a line; empty lines and lines beginning with '#' are passed over.
bool ReadSettingsLines(SettingsTable table, std::string_view source, std::string_view content,
                       std::vector<SettingValue>& values, std::string& error) {
  size_t lineNumber = 0;
  while (!content.empty()) {
    const size_t end = content.find('\n');
    const std::string_view line = Trim(content.substr(0, end));
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    if (!ReadPair(table, line, values, error)) {
      error = std::string(source) + ": line " + std::to_string(lineNumber) + ": " + error;
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadAssignment(SettingsTable table, std::string_view assignment,
                    std::vector<SettingValue>& values, std::string& error) {
  return ReadPair(table, assignment, values, error);
}

bool ReadSettingsFile(SettingsTable table, std::string_view source, std::string_view content,
                      std::vector<SettingValue>& values, std::string& error) {
  // Editors on DOS and Windows machines like to begin a UTF-8 file with its byte-order mark.
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  const size_t first = content.find_first_not_of(" \t\r\n");
  // No text-form line begins with a bracket: such a file is JSON, of the right shape or not.
  if (first != std::string_view::npos && (content[first] == '{' || content[first] == '[')) {
    return ReadSettingsJson(table, source, content, values, error);
  }
  return ReadSettingsLines(table, source, content, values, error);
}

}  // namespace settings
