// A number edited into a 16-bit value, the way the number questions were once asked: the
// dialog itself edits the number's text (EntryField::EditNumberText), so that a stored value
// with more digits than the field starts the field empty; the tests of the entry field ask
// for the number as a number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialog/entry_field.h"
#include "settings/entry_text.h"

namespace testsupport {

// The entry stays open until a number from low to high is given or it is quit; quit, value
// stays as it was.
inline void EditNumber(dialog::EntryField& field, std::string_view prompt, uint8_t row, uint8_t col,
                       uint8_t width, uint16_t low, uint16_t high, uint16_t& value) {
  std::string text = std::to_string(value);
  int32_t number = 0;
  if (field.EditNumberText(prompt, row, col, width, low, high, text) &&
      settings::ParseWholeNumber(text, number)) {
    value = static_cast<uint16_t>(number);
  }
}

}  // namespace testsupport
