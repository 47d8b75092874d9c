// The dialog's side of the settings table: each setting asked through the question frame,
// its answer judged by the setting's rule and stored by the setting's store.
#pragma once

#include "dialog/question.h"
#include "settings/setting.h"

namespace dialog {

class Run;

// Asks one setting: a setting the record does not ask for gets its skipped value at once and
// nothing is shown; a colour is asked the installer's way when it has one.
Going AskSetting(Run& run, const settings::Setting& setting);
// The kind's question for the setting, asked with the given prompt row.
Going AskSettingQuestion(Run& run, const settings::Setting& setting,
                         const settings::QuestionRow& question);
// Every setting of the run's table after the BBS type, which the run sequence asks first.
Going AskInstallerSettings(Run& run);

}  // namespace dialog
