// The lister's settings, one entry per field of ListerConfig that the dialog sets, in the
// dialog's order: BbsType, the ten questions, then the 21 colours in their asking order (the
// two tag colours last, asked only with a tag path). See settings/setting.h for how to read,
// check and store them without the dialog.
#pragma once

#include "settings/setting.h"

namespace lister {

settings::SettingsTable ListerSettings();

}  // namespace lister
