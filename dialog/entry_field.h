// The one single-line entry field through which every question is asked: a prompt, then the
// field right after it, edited in place on a starting value, left with Enter or ESC.
//
// Keys: Left/Right, Ctrl-Left/Ctrl-Right (word), Home/End, Backspace, Del, Ctrl-End or Ctrl-K
// (delete to the end), Ctrl-Y or Ctrl-U (delete the whole text), Ins (insert/overwrite),
// Ctrl-R (starting value back), Enter, Ctrl-J (accept), ESC or Ctrl-Break (quit, value
// unchanged). Up, Down and F1 do nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dialog/entry_options.h"
#include "platform/textkit/text_kit.h"

namespace dialog {

class EntryFieldStep;

// How the last entry ended.
inline constexpr uint16_t EntryAccepted = 3;
inline constexpr uint16_t EntryQuit = 4;
inline constexpr uint16_t EntryLineFeed = 47;

// The error tone of a refused key or entry.
inline constexpr textkit::Tone EntryErrorTone{700, 100};

// The field's colours: colour and monochrome displays.
inline constexpr uint8_t EntryPromptColor = 0x03;
inline constexpr uint8_t EntryFieldColor = 0x70;
inline constexpr uint8_t EntryControlColor = 0x74;
inline constexpr uint8_t EntryMonoPromptColor = 0x07;
inline constexpr uint8_t EntryMonoFieldColor = 0x70;
inline constexpr uint8_t EntryMonoControlColor = 0x70;

class EntryField {
 public:
  explicit EntryField(textkit::TextKit& kit);

  void InitEntryField();
  // Edits value (a CP437 string) in a field of width columns (0: maxLength) after the prompt.
  // True when the entry was accepted (Enter, Ctrl-J); false when it was quit (ESC,
  // Ctrl-Break), value unchanged.
  bool EditString(std::string_view prompt, uint8_t row, uint8_t col, uint8_t maxLength,
                  uint8_t width, std::string& value);
  // Edits a number from low to high, on its text: the entry stays open until one is given or
  // it is quit; the field starts with text (empty when it has more characters than the field
  // holds) and gives back the accepted number's text, blanks stripped. True when accepted, as
  // EditString.
  bool EditNumberText(std::string_view prompt, uint8_t row, uint8_t col, uint8_t width,
                      uint16_t low, uint16_t high, std::string& text);
  uint16_t LastEntryCommand() const { return lastCommand_; }
  void EntryOptionsOn(uint32_t mask) { options_ |= mask; }
  void EntryOptionsOff(uint32_t mask) { options_ &= ~mask; }
  uint32_t Options() const { return options_; }
  bool InsertMode() const { return insertMode_; }

 private:
  struct Layout {
    std::string_view prompt;
    uint8_t row;
    uint8_t col;
    uint8_t maxLength;
    uint8_t width;
  };
  // Takes the text of an Enter or Ctrl-J; false refuses it and keeps the entry open.
  using AcceptText = std::function<bool(const std::string& text)>;

  // The entry shared by strings and numbers: draws, reads keys and hands each to the editing
  // step. text is the starting value and, when the entry is accepted, the accepted text.
  // True when it was accepted.
  bool Edit(const Layout& layout, bool digitsOnly, const AcceptText& accept, std::string& text);
  void DrawField(const Layout& layout, const std::string& shown, size_t first) const;
  void ShowEntry(const Layout& layout, EntryFieldStep& entry);
  size_t Columns(const Layout& layout) const;
  bool Has(uint32_t option) const { return (options_ & option) != 0; }
  void Refuse();

  textkit::TextKit& kit_;
  uint16_t lastCommand_ = 0;
  uint32_t options_ = EntryDefaultOptions;
  bool insertMode_ = false;
  uint8_t promptColor_ = EntryPromptColor;
  uint8_t fieldColor_ = EntryFieldColor;
  uint8_t controlColor_ = EntryControlColor;
};

}  // namespace dialog
