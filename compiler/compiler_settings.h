// The compiler's settings, one entry per field of CompilerConfig that the dialog sets, in the
// dialog's order: BbsType, AreaFile, AlternateFilesPath (asked only for BBS type 3),
// CompiledFile, CompiledAreaFile, ShortMoment. See settings/setting.h for how to read, check and
// store them without the dialog.
#pragma once

#include "settings/setting.h"

namespace compiler {

settings::SettingsTable CompilerSettings();

}  // namespace compiler
