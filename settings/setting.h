// One setting of an installer's configuration record, described once: where it lives in the
// record, the question the dialog asks for it, the rule an answer must pass and how an
// accepted answer is stored. Each installer has one table of them, in the dialog's order with
// BbsType first (lister/lister_settings.h, compiler/compiler_settings.h). The dialog walks that
// table; the command line reads and sets the same settings through the functions below, with
// no screen, on the same DOS machine and with the same messages.
//
// From outside the dialog:
//   - SettingText(setting, record) is the value as the dialog would offer it, as DOS text (CP437
//     bytes): a string up to its capacity; "Y"/"N" for a flag of 1/0 and the decimal byte for
//     any other; the decimal byte for the BBS type and a colour.
//   - CheckSetting(setting, dos, record, text) judges a value text the way the dialog judges an
//     answer typed for it: letters upper-cased as typed into the field (not the date format's,
//     and not a text equal to the stored one, which is Enter on the offered value), blanks
//     around it stripped, then the question's own rule. A refusal carries the question's own
//     message or, where the dialog refuses silently or could not be given such a text, what is
//     wanted ("Answer Y or N", "Longer than 68 characters" ...). A typed text with a byte the
//     field takes from no key (a control character) is refused too. A colour is a decimal
//     byte 0-255 here; names are the command line's to turn into one.
//   - StoreSetting(setting, record, text) stores a text that CheckSetting accepted, as the dialog
//     stores the answer (the tag path without, the alternate path with its backslash, the date
//     format padded to 8, a flag as 1/0, a number as its low byte).
//   - Some settings are asked only for some records (the tag colours need a tag path, the
//     alternate path the BBS type 3); the dialog then stores their skipped value. CheckSetting
//     refuses any other value for them, judged on the record as it stands; DeriveSkipped stores
//     the skipped values once every answer is in.
//   - ApplySettings does all of that for a set of values in one go, all or nothing: each value
//     is checked and stored in the table's order on the record as the values before it left
//     it, a setting that is asked only now (BbsType changed to 3) must have a stored value that
//     passes its rule, and the skipped values follow. The record is changed only on success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "settings/answer_rule.h"
#include "settings/question_row.h"

namespace settings {

using Record = std::span<uint8_t>;
using ConstRecord = std::span<const uint8_t>;

enum class SettingKind : uint8_t {
  Path,        // a DOS path or file name: a short string
  YesNo,       // a flag byte, 1 for Y and 0 for N
  BbsType,     // a byte, 1 to 4
  DateFormat,  // a short string of 8, case kept, padded with blanks
  Color,       // a text attribute byte; bit 7 blinks
};

struct Setting {
  std::string_view name;  // the record field's own name: "TagPath"
  SettingKind kind;
  uint16_t offset;   // of the setting's first byte (a string's length byte) in the record
  uint8_t capacity;  // characters of a string; 1 for a byte
  // The dialog's question: prompt (a colour's 27-character name), first advance, maximum
  // length and visible width of the entry.
  QuestionRow question;
  // Path kind only: the drive test, the question's own test and the form stored.
  PathRule path{};
  // Whether the dialog asks this setting for the record (null: always). When it does not, it
  // stores skippedValue (a text as StoreSetting takes it, but stored as it stands), and
  // another value is refused with notAskedMessage.
  bool (*asked)(ConstRecord record) = nullptr;
  std::string_view skippedValue{};
  std::string_view notAskedMessage{};
  // The entry's starting text where it is not the stored value (the area file's default for
  // the BBS type when none is stored); null: SettingText.
  std::string (*startValue)(ConstRecord record) = nullptr;
};

using SettingsTable = std::span<const Setting>;

// A path setting, asked in the 68-character entry 25 columns wide.
constexpr Setting PathSetting(std::string_view name, size_t offset, uint8_t capacity,
                              std::string_view prompt, uint8_t firstAdvance, const PathRule& rule) {
  return {.name = name,
          .kind = SettingKind::Path,
          .offset = static_cast<uint16_t>(offset),
          .capacity = capacity,
          .question = {prompt, firstAdvance, PathMaxLength, PathWidth},
          .path = rule};
}

// A Y/N flag byte.
constexpr Setting YesNoSetting(std::string_view name, size_t offset, std::string_view prompt,
                               uint8_t firstAdvance) {
  return {.name = name,
          .kind = SettingKind::YesNo,
          .offset = static_cast<uint16_t>(offset),
          .capacity = 1,
          .question = {prompt, firstAdvance, YesNoLength, YesNoLength}};
}

// The setting of that name (exact case), or null.
const Setting* FindSetting(SettingsTable table, std::string_view name);
// "Foo: Unknown setting; the settings are BbsType, CompiledFile, ...".
std::string UnknownSettingMessage(SettingsTable table, std::string_view name);

std::string SettingText(const Setting& setting, ConstRecord record);
bool SettingAsked(const Setting& setting, ConstRecord record);

// What a command-line check says: accepted, or the fault that refused the text, as an answer's
// (answer_rule.h), a Refused one always in words to print after the setting's name.
failure::Status CheckSetting(const Setting& setting, dos::Dos& dos, ConstRecord record,
                             std::string_view text);
void StoreSetting(const Setting& setting, Record record, std::string_view text);
void DeriveSkipped(SettingsTable table, Record record);

// The dialog's side: the rule and the store on an answer as the entry field gave it (typed
// letters already upper-cased, blanks stripped). A Refused or NotFound fault's cause is what
// the dialog shows; empty, the dialog asks again silently.
failure::Status JudgeAnswer(const Setting& setting, dos::Dos& dos, std::string_view answer);
void StoreAnswer(const Setting& setting, Record record, std::string_view answer);
// A byte setting (a colour, the BBS type) stored from the number picked, with no text between.
void StoreByte(const Setting& setting, Record record, uint8_t value);

// A value given for a setting: as read from the command line, in the text form of
// setting_forms.h; as applied, the DOS text the setting's check takes.
struct SettingValue {
  const Setting* setting;
  std::string text;
};
// Applies the values; of a setting given more than once, the last counts. All or nothing: a
// refusal, CheckSetting's with the setting's name as its subject, leaves the record as it was.
failure::Status ApplySettings(SettingsTable table, dos::Dos& dos, Record record,
                              std::span<const SettingValue> values);

}  // namespace settings
