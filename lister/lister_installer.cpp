/*
 * Ties the lister's names, record size, settings table and colour picker into the single table
 * that the common run sequence works from.
 */
#include "lister/lister_installer.h"

#include "dialog/setting_question.h"
#include "lister/color_picker.h"
#include "lister/lister_config.h"
#include "lister/lister_settings.h"
#include "settings/patch_id.h"

namespace lister {

const settings::InstallerTable& ListerInstaller() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid.
  static const settings::InstallerTable table{
      .programName = "ZOVCFG",
      .commandName = "zovcfg",
      .productName = "ZOV",
      .targetName = "ZOV.EXE",
      .patchId = settings::PatchIdOf("ZOV"),
      .recordSize = ListerConfigSize,
      .cfgName = "ZOV.CFG",
      .title = "ZOVCFG V  1.10  Quillomat Installation ",
      .subtitle = "Settings are written into ZOV.EXE; <ESC> quits, no changes",
      .questions = dialog::AskInstallerSettings,
      .settings = ListerSettings(),
      .askColor = AskColorSetting,
  };
  return table;
}

}  // namespace lister
