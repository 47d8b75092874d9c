// The one frame through which the dialog asks everything it asks: the import's Y/N, the BBS
// type, every question of the two installers and the colour picker's Blink answer. The first
// ask goes firstAdvance rows below the last output, every further attempt writes over the same
// row; each attempt starts as the question says (from the stored value, or with what the last
// attempt left); ESC ends the run with the abort message; a refused answer is asked again,
// after a yellow message or silently. The record is left to the caller: the frame gives back
// the accepted answer.
#pragma once

#include <functional>
#include <string>

#include "dialog/run_end.h"
#include "settings/answer_rule.h"
#include "settings/question_row.h"

namespace dialog {

class Run;

// Fills the entry value before an attempt; it sees what the last attempt left. Null: every
// attempt starts with what the last one left.
using StartAttempt = std::function<void(std::string& value)>;
// The check of an answer: accepted, or refused; a refusal's cause is the message shown (empty:
// the answer is asked again without one).
using CheckAnswer = std::function<failure::Status(const std::string& answer)>;

// The frame itself; value is the entry value before the first attempt. Gives back the
// accepted answer, or the end of the run (ESC, Ctrl-Break while a refusal shows).
OrEnd<std::string> AskQuestion(Run& run, const settings::QuestionRow& question, std::string value,
                               const StartAttempt& start, const CheckAnswer& check);

}  // namespace dialog
