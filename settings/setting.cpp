#include "settings/setting.h"

#include <algorithm>
#include <string>
#include <vector>

#include "failure/quoting.h"
#include "platform/cp437/codepage.h"
#include "settings/color_names.h"
#include "settings/entry_text.h"

namespace settings {
namespace {

// What each kind asks of a text beyond its question's rule.
struct KindRule {
  bool limitsLength;        // a text longer than the entry could never have been typed
  std::string_view wanted;  // the refusal where the dialog refuses silently
};

KindRule RuleOf(SettingKind kind) {
  switch (kind) {
    case SettingKind::Path: return {true, {}};
    case SettingKind::YesNo: return {false, "Answer Y or N"};
    case SettingKind::BbsType: return {false, "Type 1 to 4"};
    case SettingKind::DateFormat: return {true, "Date format is empty"};
    case SettingKind::Color: return {false, "Colour 0 to 255 or a name"};
  }
  return {};
}

// "Yellow on Yellow": the names are right, but a background is one of the first eight.
std::string_view BrightBackgroundRefusal() {
  static const std::string text = std::string(RuleOf(SettingKind::Color).wanted) +
                                  "; a background is one of the first eight: " + ColorNameList(8);
  return text;
}

bool IsString(SettingKind kind) {
  return kind == SettingKind::Path || kind == SettingKind::DateFormat;
}

constexpr uint16_t LastColor = 255;

// A number of the setting's range, as the number entry reads it.
bool InRange(std::string_view answer, int32_t low, int32_t high, uint8_t& byte) {
  int32_t number = 0;
  if (!ParseWholeNumber(answer, number) || number < low || number > high) return false;
  byte = static_cast<uint8_t>(number & 0xFF);
  return true;
}

bool NumberAnswer(const Setting& setting, std::string_view answer, uint8_t& byte) {
  if (setting.kind == SettingKind::Color) return InRange(answer, 0, LastColor, byte);
  return InRange(answer, setting.question.low, setting.question.high, byte);
}

std::string ReadString(const Setting& setting, ConstRecord record) {
  const size_t length = std::min<size_t>(record[setting.offset], setting.capacity);
  const auto* chars = reinterpret_cast<const char*>(record.data() + setting.offset + 1);
  return std::string(chars, length);
}

// Only the length byte and the new characters: the bytes behind a shortened text keep what
// they held.
void WriteString(const Setting& setting, Record record, std::string_view text) {
  const size_t length = std::min<size_t>(text.size(), setting.capacity);
  record[setting.offset] = static_cast<uint8_t>(length);
  std::copy_n(text.begin(), length, record.begin() + setting.offset + 1);
}

// Stores a text as it stands: a skipped setting's value.
void StoreRaw(const Setting& setting, Record record, std::string_view text) {
  if (IsString(setting.kind)) {
    WriteString(setting, record, text);
    return;
  }
  int32_t number = 0;
  if (ParseWholeNumber(text, number)) record[setting.offset] = static_cast<uint8_t>(number & 0xFF);
}

// A character the entry field takes from the keyboard.
bool Typeable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto ch = static_cast<uint8_t>(c);
    return (ch >= 0x20 && ch <= 0x7E) || ch >= 0x80;
  });
}

// A value text as the field would deliver it: the offered value confirmed with Enter keeps its
// letters, a typed one is upper-cased where the field upper-cases; blanks around go.
std::string AnswerOf(const Setting& setting, ConstRecord record, std::string_view text) {
  if (text == SettingText(setting, record) || setting.question.input == QuestionInput::AsTyped) {
    return StripBlanks(text);
  }
  return StripBlanks(cp437::UpperCaseText(text));
}

bool SameAsSkipped(const Setting& setting, std::string_view answer) {
  if (IsString(setting.kind)) return answer == setting.skippedValue;
  uint8_t given = 0;
  uint8_t skipped = 0;
  return NumberAnswer(setting, answer, given) &&
         NumberAnswer(setting, setting.skippedValue, skipped) && given == skipped;
}

}  // namespace

const Setting* FindSetting(SettingsTable table, std::string_view name) {
  for (const Setting& setting : table) {
    if (setting.name == name) return &setting;
  }
  return nullptr;
}

std::string UnknownSettingMessage(SettingsTable table, std::string_view name) {
  std::string message =
      failure::Quoted(name, failure::ValueLength) + ": Unknown setting; the settings are ";
  for (const Setting& setting : table) {
    if (&setting != table.data()) message += ", ";
    message += setting.name;
  }
  return message;
}

std::string SettingText(const Setting& setting, ConstRecord record) {
  if (IsString(setting.kind)) return ReadString(setting, record);
  const uint8_t byte = record[setting.offset];
  if (setting.kind == SettingKind::YesNo && byte <= 1) return byte == 1 ? "Y" : "N";
  return std::to_string(byte);
}

bool SettingAsked(const Setting& setting, ConstRecord record) {
  return setting.asked == nullptr || setting.asked(record);
}

failure::Status JudgeAnswer(const Setting& setting, dos::Dos& dos, std::string_view answer) {
  uint8_t byte = 0;
  switch (setting.kind) {
    case SettingKind::Path: return PathVerdict(setting.path, dos, answer);
    case SettingKind::YesNo: return YesNoVerdict(answer);
    case SettingKind::DateFormat:
      if (!answer.empty()) return {};
      break;
    case SettingKind::BbsType:
      if (NumberAnswer(setting, answer, byte)) return {};
      break;
    case SettingKind::Color:
      if (NumberAnswer(setting, answer, byte)) return {};
      if (NamesABrightBackground(answer)) return Refusal(BrightBackgroundRefusal());
      break;
  }
  return Refusal({});
}

void StoreAnswer(const Setting& setting, Record record, std::string_view answer) {
  uint8_t byte = 0;
  switch (setting.kind) {
    case SettingKind::Path:
      if (answer.empty() || setting.path.stored == nullptr) {
        WriteString(setting, record, answer);
      } else {
        WriteString(setting, record, setting.path.stored(answer));
      }
      return;
    case SettingKind::DateFormat: {
      // Always exactly as long as the field, padded with blanks.
      std::string format(answer);
      format.resize(setting.capacity, ' ');
      WriteString(setting, record, format);
      return;
    }
    case SettingKind::YesNo: record[setting.offset] = answer == "Y" ? 1 : 0; return;
    case SettingKind::BbsType:
    case SettingKind::Color:
      if (NumberAnswer(setting, answer, byte)) record[setting.offset] = byte;
      return;
  }
}

void StoreByte(const Setting& setting, Record record, uint8_t value) {
  record[setting.offset] = value;
}

namespace {

// The check on a value text and the answer the field would have made of it.
failure::Status CheckAnswer(const Setting& setting, dos::Dos& dos, ConstRecord record,
                            std::string_view text, const std::string& answer) {
  if (!SettingAsked(setting, record)) {
    if (SameAsSkipped(setting, answer)) return {};
    return Refusal(setting.notAskedMessage);
  }
  const KindRule rule = RuleOf(setting.kind);
  if (text != SettingText(setting, record) && !Typeable(answer)) {
    return Refusal("Holds a character that cannot be typed");
  }
  if (rule.limitsLength && answer.size() > setting.question.maxLength) {
    return Refusal("Longer than " + std::to_string(setting.question.maxLength) + " characters");
  }
  failure::Status verdict = JudgeAnswer(setting, dos, answer);
  if (verdict) return verdict;
  failure::Fault refused = verdict.TakeFault();
  // Where the dialog refuses without a word, the command line says what is wanted.
  if (refused.kind == failure::Kind::Refused && refused.cause.empty()) refused.cause = rule.wanted;
  return refused;
}

// A refusal of ApplySettings: the check's, with the setting's name.
failure::Status RefusedFor(const Setting& setting, failure::Status verdict) {
  if (verdict) return verdict;
  failure::Fault refused = verdict.TakeFault();
  refused.subject = std::string(setting.name);
  return refused;
}

// The store of an accepted answer; a setting the record does not ask takes its skipped value.
void StoreChecked(const Setting& setting, Record record, const std::string& answer) {
  if (!SettingAsked(setting, record)) {
    StoreRaw(setting, record, setting.skippedValue);
    return;
  }
  StoreAnswer(setting, record, answer);
}

}  // namespace

failure::Status CheckSetting(const Setting& setting, dos::Dos& dos, ConstRecord record,
                             std::string_view text) {
  return CheckAnswer(setting, dos, record, text, AnswerOf(setting, record, text));
}

void StoreSetting(const Setting& setting, Record record, std::string_view text) {
  StoreChecked(setting, record, AnswerOf(setting, record, text));
}

void DeriveSkipped(SettingsTable table, Record record) {
  for (const Setting& setting : table) {
    if (!SettingAsked(setting, record)) StoreRaw(setting, record, setting.skippedValue);
  }
}

failure::Status ApplySettings(SettingsTable table, dos::Dos& dos, Record record,
                              std::span<const SettingValue> values) {
  std::vector<uint8_t> work(record.begin(), record.end());
  for (const Setting& setting : table) {
    const auto given = std::find_if(values.rbegin(), values.rend(),
                                    [&](const SettingValue& v) { return v.setting == &setting; });
    if (given != values.rend()) {
      // The answer is made once and serves both the check and the store.
      const std::string answer = AnswerOf(setting, work, given->text);
      failure::Status verdict = CheckAnswer(setting, dos, work, given->text, answer);
      if (!verdict) return RefusedFor(setting, std::move(verdict));
      StoreChecked(setting, work, answer);
      continue;
    }
    // A setting the dialog asks only now (the alternate path after a change to type 3) must
    // hold a value its question would take.
    if (SettingAsked(setting, work) && !SettingAsked(setting, record)) {
      failure::Status verdict = CheckSetting(setting, dos, work, SettingText(setting, work));
      if (!verdict) return RefusedFor(setting, std::move(verdict));
    }
  }
  DeriveSkipped(table, work);
  std::copy(work.begin(), work.end(), record.begin());
  return {};
}

}  // namespace settings
