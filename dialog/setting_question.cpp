#include "dialog/setting_question.h"

#include <string>

#include "dialog/entry_field.h"
#include "dialog/run.h"

namespace dialog {

Going AskSettingQuestion(Run& run, const settings::Setting& setting,
                         const settings::QuestionRow& question) {
  const settings::Record record(run.record);
  const std::string stored =
      setting.startValue != nullptr ? setting.startValue(record) : SettingText(setting, record);
  // Every attempt starts from the stored value; a flag of neither 0 nor 1 gives none, so the
  // field starts empty and then keeps the last refused answer.
  const bool hasStart =
      setting.kind != settings::SettingKind::YesNo || stored == "Y" || stored == "N";
  const StartAttempt start = [&stored, hasStart](std::string& value) {
    if (hasStart) value = stored;
  };
  auto answer = AskQuestion(run, question, {}, start, [&](const std::string& text) {
    failure::Status verdict = JudgeAnswer(setting, run.dos, text);
    if (verdict) {
      run.refusalNote.clear();
      return verdict;
    }
    if (settings::RefusedByRule(verdict.fault())) return verdict;
    // A folder on the way could not be read: the screen shows the question's own refusal, as
    // for a name that is not there; what the host said goes below it, when the run ends.
    const failure::Line why = failure::Say(setting.name, ": ", failure::HostLine(verdict.fault()));
    run.refusalNote = failure::Told(run.table.commandName, why);
    return failure::Status(settings::Refusal(setting.path.refusal));
  });
  if (answer.Ended()) return answer.TakeEnd();
  StoreAnswer(setting, record, *answer);
  return {};
}

Going AskSetting(Run& run, const settings::Setting& setting) {
  if (!SettingAsked(setting, run.record)) {
    // Nothing is shown and the dialog row stays: the setting just takes its skipped value.
    DeriveSkipped(settings::SettingsTable(&setting, 1), run.record);
    return {};
  }
  if (setting.kind == settings::SettingKind::Color && run.table.askColor != nullptr) {
    return run.table.askColor(run, setting);
  }
  return AskSettingQuestion(run, setting, setting.question);
}

Going AskInstallerSettings(Run& run) {
  for (const settings::Setting& setting : run.table.settings) {
    if (setting.kind == settings::SettingKind::BbsType) continue;
    if (auto asked = AskSetting(run, setting); asked.Ended()) return asked;
  }
  return {};
}

}  // namespace dialog
