#include "lister/lister_installer.h"

namespace lister {
namespace {

void AskListerQuestions(shell::Run&) {}

}  // namespace

const shell::InstallerTable& ListerInstaller() {
  static const shell::InstallerTable table{
      .programName = "ZOVCFG",
      .productName = "ZOV",
      .targetName = "ZOV.EXE",
      .patchId = {8, 'Z', 'O', 'V', 'P', 'A', 'T', 'C', 'H'},
      .recordSize = 432,
      .cfgName = "ZOV.CFG",
      .title = "ZOVCFG V  1.10  Quillomat Installation ",
      .subtitle = "Settings are written into ZOV.EXE; <ESC> quits, no changes",
      .questions = AskListerQuestions,
  };
  return table;
}

}  // namespace lister
