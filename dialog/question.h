// The one frame through which the dialog asks everything it asks: the import's Y/N, the BBS
// type, every question of the two installers and the colour picker's Blink answer. The first
// ask goes firstAdvance rows below the last output, every further attempt writes over the same
// row; each attempt starts as the question says (from the stored value, or with what the last
// attempt left); ESC ends the run with the abort message; a refused answer is asked again,
// after a yellow message or silently. The record is left to the caller: the frame gives back
// the accepted answer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace shell {

class Run;

// How a question is asked: the prompt, how far below the previous output the first ask goes,
// the entry's length and width, the prompt's column, how many rows above the dialog row it
// stands (the Blink answer shares its pick's prompt line), and for a number entry its range.
struct QuestionRow {
  std::string_view prompt;
  uint8_t firstAdvance;
  uint8_t maxLength;
  uint8_t width;
  uint8_t column = 3;
  uint8_t rowsUp = 0;
  uint16_t low = 0;   // a number entry when high is not 0: it takes only low to high
  uint16_t high = 0;
};

inline constexpr uint8_t PathMaxLength = 68;
inline constexpr uint8_t PathWidth = 25;
inline constexpr uint8_t YesNoLength = 1;

// What a check says of an answer: accepted, or refused with a message (empty: refused
// silently, the answer is simply asked again).
struct Verdict {
  bool accepted;
  std::string_view message;
};

// Fills the entry value before an attempt; it sees what the last attempt left. Null: every
// attempt starts with what the last one left.
using StartAttempt = std::function<void(std::string& value)>;
using CheckAnswer = std::function<Verdict(const std::string& answer)>;

// The frame itself; value is the entry value before the first attempt. Gives back the
// accepted answer.
std::string AskQuestion(Run& run, const QuestionRow& question, std::string value,
                        const StartAttempt& start, const CheckAnswer& check);

// Y or N, exactly: the rule of every yes/no answer, silent on anything else.
Verdict YesNoVerdict(std::string_view answer);

// How a path question treats its answer.
struct PathRule {
  // Drive required: the answer needs a drive letter and ':' and at least one character more,
  // else "No drive or path supplied". Otherwise the empty answer (blanks arrive empty) is
  // accepted at once and clears the field.
  bool driveRequired;
  // The question's own test of a non-empty answer that passed the drive test; null: none.
  bool (*accepts)(dos::Dos& dos, std::string_view answer);
  std::string_view refusal;  // shown when accepts says no
  // The value stored for an accepted non-empty answer; null: the answer as the field gave it.
  std::string (*stored)(std::string_view answer);
};

inline constexpr std::string_view NoDriveMessage = "No drive or path supplied";

// Judges a path answer by its rule.
Verdict PathVerdict(const PathRule& rule, dos::Dos& dos, std::string_view answer);

}  // namespace shell
