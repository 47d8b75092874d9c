/*
 * Asks one question until its answer passes, then returns the value for the caller to store.
 * AskPath and AskYesNo only supply AskQuestion with a starting value and a check.
 */
#include "shell/question.h"

#include "shell/run.h"

namespace shell {
namespace {

// A DOS path answer names its drive: a letter (anything, in fact) and ':' and more behind.
bool HasDrive(std::string_view answer) { return answer.size() >= 3 && answer[1] == ':'; }

}  // namespace

std::string AskQuestion(Run& run, const QuestionRow& row,
                        const std::function<void(std::string& value)>& startAttempt,
                        const std::function<Verdict(const std::string& answer)>& check) {
  uint8_t advance = row.firstAdvance;
  std::string value;
  for (;;) {
    startAttempt(value);
    run.entry.EditString(row.prompt, run.screen.NextDialogRow(advance), 3, row.maxLength,
                         row.width, value);
    // Has to precede the check: after ESC value still holds the starting text, which could pass
    // and be taken for an answer.
    run.AbortOnQuit();
    // Every further attempt writes over the same row.
    advance = 0;
    const Verdict verdict = check(value);
    if (verdict.accepted) return value;
    if (!verdict.message.empty()) run.screen.ShowMessage(verdict.message, AttrYellow);
  }
}

std::string AskPath(Run& run, const QuestionRow& row, const PathRule& rule,
                    std::string_view startValue) {
  const std::string answer = AskQuestion(
      run, row, [startValue](std::string& value) { value = startValue; },
      [&run, &rule](const std::string& text) -> Verdict {
        // An optional path left empty skips both the drive test and accepts; a required one fails
        // HasDrive, as does "C:", while "C:\" passes.
        if (!rule.driveRequired && text.empty()) return {true, {}};
        if (rule.driveRequired && !HasDrive(text)) return {false, NoDriveMessage};
        if (rule.accepts != nullptr && !rule.accepts(run.dos, text)) return {false, rule.refusal};
        return {true, {}};
      });
  // stored is called only for a non-empty answer, so it need not handle clearing the field.
  if (answer.empty() || rule.stored == nullptr) return answer;
  return rule.stored(answer);
}

uint8_t AskYesNo(Run& run, const QuestionRow& row, uint8_t flag) {
  const std::string answer = AskQuestion(
      run, row,
      [flag](std::string& value) {
        if (flag == 1) value = "Y";
        if (flag == 0) value = "N";
      },
      [](const std::string& text) -> Verdict { return {text == "Y" || text == "N", {}}; });
  return answer == "Y" ? 1 : 0;
}

}  // namespace shell
