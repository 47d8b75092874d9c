#include "dialog/question.h"

#include "dialog/run.h"

namespace shell {

std::string AskQuestion(Run& run, const QuestionRow& question, std::string value,
                        const StartAttempt& start, const CheckAnswer& check) {
  uint8_t advance = question.firstAdvance;
  for (;;) {
    if (start) start(value);
    const auto row = static_cast<uint8_t>(run.screen.NextDialogRow(advance) - question.rowsUp);
    if (question.high != 0) {
      run.entry.EditNumberText(question.prompt, row, question.column, question.width,
                               question.low, question.high, value);
    } else {
      run.entry.EditString(question.prompt, row, question.column, question.maxLength,
                           question.width, value);
    }
    run.AbortOnQuit();
    // Every further attempt writes over the same row.
    advance = 0;
    const Verdict verdict = check(value);
    if (verdict.accepted) return value;
    if (!verdict.message.empty()) run.screen.ShowMessage(verdict.message, AttrYellow);
  }
}

}  // namespace shell
