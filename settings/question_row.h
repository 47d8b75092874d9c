// How a setting's question reads and how long its answer may be: the prompt, its place, the
// entry's length and width, and a number's range. Part of each setting's description: the
// dialog draws the question from it, and the command line refuses what the entry could not
// have taken.
#pragma once

#include <cstdint>
#include <string_view>

namespace settings {

// How the entry takes what is typed: letters as capitals, letters as typed (the date format's
// d and D differ), or a number of the question's range.
enum class QuestionInput : uint8_t { UpperCase, AsTyped, Number };

// The prompt, how far below the previous output the first ask goes, the entry's length and
// width, the prompt's column, how many rows above the dialog row it stands (the Blink answer
// shares its pick's prompt line), and for a number entry its range.
struct QuestionRow {
  std::string_view prompt;
  uint8_t firstAdvance;
  uint8_t maxLength;
  uint8_t width;
  uint8_t column = 3;
  uint8_t rowsUp = 0;
  uint16_t low = 0;  // a number entry takes only low to high
  uint16_t high = 0;
  QuestionInput input = QuestionInput::UpperCase;
};

inline constexpr uint8_t PathMaxLength = 68;
inline constexpr uint8_t PathWidth = 25;
inline constexpr uint8_t YesNoLength = 1;

}  // namespace settings
