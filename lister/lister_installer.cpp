#include "lister/lister_installer.h"

#include <cstring>

#include "lister/color_picker.h"
#include "lister/lister_config.h"
#include "lister/lister_questions.h"

namespace lister {
namespace {

// The questions work on the record as ZOV's own layout; it goes back as the same bytes.
void AskQuestions(shell::Run& run) {
  ListerConfig config;
  std::memcpy(&config, run.record.data(), sizeof config);
  AskListerQuestions(run, config);
  AskColors(run, config);
  std::memcpy(run.record.data(), &config, sizeof config);
}

}  // namespace

const shell::InstallerTable& ListerInstaller() {
  static const shell::InstallerTable table{
      .programName = "ZOVCFG",
      .commandName = "zovcfg",
      .productName = "ZOV",
      .targetName = "ZOV.EXE",
      .patchId = {8, 'Z', 'O', 'V', 'P', 'A', 'T', 'C', 'H'},
      .recordSize = ListerConfigSize,
      .cfgName = "ZOV.CFG",
      .title = "ZOVCFG V  1.10  Quillomat Installation ",
      .subtitle = "Settings are written into ZOV.EXE; <ESC> quits, no changes",
      .questions = AskQuestions,
  };
  return table;
}

}  // namespace lister
