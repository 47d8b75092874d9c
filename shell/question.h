// The kinds of question both installers ask after the BBS type. Every question follows one
// frame: its first ask goes firstAdvance rows below the last output, every attempt starts
// again from the stored value, a rejected answer is asked again on the same row (after a
// yellow message, or silently), and ESC ends the run with the abort message. The record is
// left to the caller: each procedure gives back the accepted value to store.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace shell {

class Run;

// One row of a question table: prompt (51 characters, so the field stands at column 54), how
// far below the previous output the first ask goes, and the field's length and width.
struct QuestionRow {
  std::string_view prompt;
  uint8_t firstAdvance;
  uint8_t maxLength;
  uint8_t width;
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

// The frame itself. startAttempt fills the entry value before each attempt (it sees the value
// the last attempt left); check judges each answer. Gives back the accepted answer.
std::string AskQuestion(Run& run, const QuestionRow& row,
                        const std::function<void(std::string& value)>& startAttempt,
                        const std::function<Verdict(const std::string& answer)>& check);

// How a path question treats its answer.
struct PathRule {
  // Drive required: the answer needs a drive letter and ':' and at least one character more,
  // else "No drive or path supplied". Otherwise the empty answer (blanks arrive empty) is
  // accepted at once and clears the field.
  bool driveRequired;
  // The question's own test of a non-empty answer that passed the drive test; null: none.
  bool (*accepts)(dos::Dos& dos, std::string_view answer);
  std::string_view refusal;  // shown when accepts says no
  // The value stored for an accepted answer; null: the answer as the field gave it.
  std::string (*stored)(std::string_view answer);
};

inline constexpr std::string_view NoDriveMessage = "No drive or path supplied";

// Asks a path, starting every attempt from startValue; gives back the value to store.
std::string AskPath(Run& run, const QuestionRow& row, const PathRule& rule,
                    std::string_view startValue);

// Asks Y or N for a flag byte; gives back 1 or 0. A flag of 1 or 0 shows "Y" or "N" at every
// attempt; any other value gives no default, so the field starts empty and then keeps the
// last rejected answer.
uint8_t AskYesNo(Run& run, const QuestionRow& row, uint8_t flag);

}  // namespace shell
