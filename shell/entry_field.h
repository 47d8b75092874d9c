// The one single-line entry field through which every question is asked: a prompt, then the
// field right after it, edited in place on a starting value, left with Enter or ESC.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/textkit/text_kit.h"

namespace shell {

// Entry options.
inline constexpr uint32_t ShowControlsAsLetters = 0x00000004;
inline constexpr uint32_t StartAtEnd = 0x00001000;
inline constexpr uint32_t StripBlanksOnAccept = 0x00002000;
inline constexpr uint32_t FirstKeyReplaces = 0x00004000;
inline constexpr uint32_t StartOverwrite = 0x00008000;
inline constexpr uint32_t FixedStartMode = 0x00010000;
inline constexpr uint32_t BeepOnReject = 0x00040000;
inline constexpr uint32_t ExtraCursorColumn = 0x01000000;
inline constexpr uint32_t UpperCaseInput = 0x02000000;

// The options the field has from its creation, and those InitEntryField switches on.
inline constexpr uint32_t EntryDefaultOptions =
    ShowControlsAsLetters | StartAtEnd | StripBlanksOnAccept | FirstKeyReplaces | ExtraCursorColumn;
inline constexpr uint32_t EntryInstallerOptions = 0x0205E000;

// How the last entry ended.
inline constexpr uint16_t EntryAccepted = 3;
inline constexpr uint16_t EntryQuit = 4;
inline constexpr uint16_t EntryNotOpened = 5;
inline constexpr uint16_t EntryLineFeed = 47;

// The error tone of a refused key or entry.
inline constexpr textkit::Tone EntryErrorTone{700, 100};

class EntryField {
 public:
  explicit EntryField(textkit::TextKit& kit);

  void InitEntryField();
  // Edits value (a CP437 string) in a field of width columns (0: maxLength) after the prompt.
  void EditString(std::string_view prompt, uint8_t row, uint8_t col, uint8_t maxLength,
                  uint8_t width, std::string& value);
  // Edits a number from low to high; the entry stays open until one is given or ESC.
  void EditNumber(std::string_view prompt, uint8_t row, uint8_t col, uint8_t width, uint16_t low,
                  uint16_t high, uint16_t& value);
  uint16_t LastEntryCommand() const { return lastCommand_; }
  void EntryOptionsOn(uint32_t mask) { options_ |= mask; }
  void EntryOptionsOff(uint32_t mask) { options_ &= ~mask; }
  uint32_t Options() const { return options_; }

 private:
  textkit::TextKit& kit_;
  uint16_t lastCommand_ = 0;
  uint32_t options_ = EntryDefaultOptions;
  bool insertMode_ = false;
};

}  // namespace shell
