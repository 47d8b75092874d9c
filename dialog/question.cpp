/*
 * Repeats one question until the check accepts its answer or the run ends, by an aborted entry or
 * by a break while a refusal is shown. The value is carried from attempt to attempt, so the entry
 * opens on what the last one left unless start changes it.
 */
#include "dialog/question.h"

#include "dialog/entry_options.h"
#include "dialog/run.h"

namespace dialog {

OrEnd<std::string> AskQuestion(Run& run, const settings::QuestionRow& question, std::string value,
                               const StartAttempt& start, const CheckAnswer& check) {
  uint8_t advance = question.firstAdvance;
  for (;;) {
    if (start) start(value);
    // rowsUp shifts this entry only, not the dialog row: from row 4, an advance of 2 and a rowsUp
    // of 1 put the entry on row 5, and the next attempt, advancing 0, on row 5 again.
    const auto row = static_cast<uint8_t>(run.screen.NextDialogRow(advance) - question.rowsUp);
    // Each question says how the entry takes letters; none inherits it from the one before.
    if (question.input == settings::QuestionInput::AsTyped) {
      run.entry.EntryOptionsOff(UpperCaseInput);
    } else {
      run.entry.EntryOptionsOn(UpperCaseInput);
    }
    const bool accepted =
        question.input == settings::QuestionInput::Number
            ? run.entry.EditNumberText(question.prompt, row, question.column, question.width,
                                       question.low, question.high, value)
            : run.entry.EditString(question.prompt, row, question.column, question.maxLength,
                                   question.width, value);
    if (!accepted) return run.Abort();
    // Every further attempt writes over the same row.
    advance = 0;
    const failure::Status verdict = check(value);
    if (verdict) return value;
    if (verdict.fault().cause.empty()) continue;
    if (auto shown = run.screen.ShowMessage(verdict.fault().cause, AttrYellow); shown.Ended()) {
      return shown.TakeEnd();
    }
  }
}

}  // namespace dialog
