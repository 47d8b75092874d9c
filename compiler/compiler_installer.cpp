/*
 * Describes ZOK to the shared installer code: its names, patch id, record size, dialog and
 * settings, all in one table that callers reach by reference.
 */
#include "compiler/compiler_installer.h"

#include "compiler/compiler_config.h"
#include "compiler/compiler_settings.h"
#include "dialog/setting_question.h"
#include "settings/patch_id.h"

namespace compiler {

const settings::InstallerTable& CompilerInstaller() {
  // Built at the first call and kept until exit, so every caller gets the same table.
  static const settings::InstallerTable table{
      .programName = "ZOKCFG",
      .commandName = "zokcfg",
      .productName = "ZOK",
      .targetName = "ZOK.EXE",
      .patchId = settings::PatchIdOf("ZOK"),
      .recordSize = CompilerConfigSize,
      .cfgName = "ZOK.CFG",
      .title = "ZOKCFG V  1.10  Lister/Compiler (ZOK) Installation",
      .subtitle = "Settings are written into ZOK.EXE; <ESC> quits, no changes",
      .questions = dialog::AskInstallerSettings,
      .settings = CompilerSettings(),
  };
  return table;
}

}  // namespace compiler
