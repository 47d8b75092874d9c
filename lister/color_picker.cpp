#include "lister/color_picker.h"

#include <string>

#include "dialog/entry_field.h"
#include "dialog/question.h"
#include "platform/cp437/codepage.h"

namespace lister {
namespace {

constexpr uint8_t BlinkBit = 0x80;
constexpr uint8_t LastColor = 127;
constexpr uint8_t KeyEnter = 13;
constexpr size_t NameWidth = 49;
constexpr int PromptColumn = 3;
constexpr int SampleColumn = 55;
constexpr settings::QuestionRow BlinkQuestion{
    .prompt = "Blink: ", .firstAdvance = 0, .maxLength = 1, .width = 1, .column = 67, .rowsUp = 1};

// The next key of the picker's, upper-cased. A key without a character (arrows, function
// keys) is passed over: its scan code read as a letter would make Down arrow step back and
// Ctrl-Right jump to the top.
dialog::OrEnd<uint8_t> ReadPickerKey(dialog::Screen& screen) {
  for (;;) {
    auto key = screen.ReadKey();
    if (key.Ended()) return key.TakeEnd();
    if (!(*key).IsExtended()) return cp437::UpperCase((*key).ch);
  }
}

// Steps through the colours until ENTER, showing each on the sample in the prompt line.
dialog::OrEnd<uint8_t> CycleColor(dialog::Screen& screen, uint8_t color) {
  for (;;) {
    screen.WriteAt("TEST", screen.DialogRow() - 1, SampleColumn, color);
    auto key = ReadPickerKey(screen);
    if (key.Ended()) return key.TakeEnd();
    switch (*key) {
      case KeyEnter: return color;
      case 'N': color = color == LastColor ? 0 : static_cast<uint8_t>(color + 1); break;
      case 'P': color = color == 0 ? LastColor : static_cast<uint8_t>(color - 1); break;
      case 'T': color = 0; break;
      default: break;  // any other key, ESC too, does nothing here
    }
  }
}

}  // namespace

dialog::OrEnd<uint8_t> PickColor(dialog::Run& run, std::string_view name, uint8_t current) {
  dialog::Screen& screen = run.screen;
  const std::string blink = (current & BlinkBit) != 0 ? "Y" : "N";

  std::string prompt(name.substr(0, NameWidth));
  prompt.resize(NameWidth, ' ');
  prompt += ": <    >";
  screen.WriteAt(prompt, screen.NextDialogRow(2), PromptColumn, dialog::AttrCyan);
  screen.WriteAt("[N]ext, [P]revious, [T]op or [ENTER] to select   !", screen.NextDialogRow(1),
                 PromptColumn, dialog::AttrWhite);

  auto picked = CycleColor(screen, static_cast<uint8_t>(current & ~BlinkBit));
  if (picked.Ended()) return picked;

  // Asked on the pick's prompt line; a refused answer stays in the field.
  auto blinks = dialog::AskQuestion(run, BlinkQuestion, blink, nullptr, settings::YesNoVerdict);
  if (blinks.Ended()) return blinks.TakeEnd();
  if (*blinks == "Y") return static_cast<uint8_t>(*picked | BlinkBit);
  return picked;
}

dialog::Going AskColorSetting(dialog::Run& run, const settings::Setting& setting) {
  auto color = PickColor(run, setting.question.prompt, run.record[setting.offset]);
  if (color.Ended()) return color.TakeEnd();
  settings::StoreByte(setting, run.record, *color);
  return {};
}

}  // namespace lister
