#include "compiler/compiler_installer.h"

#include <cstring>

#include "compiler/compiler_config.h"
#include "compiler/compiler_questions.h"

namespace compiler {
namespace {

// The questions work on the record as ZOK's own layout; it goes back as the same bytes.
void AskQuestions(shell::Run& run) {
  CompilerConfig config;
  std::memcpy(&config, run.record.data(), sizeof config);
  AskCompilerQuestions(run, config);
  std::memcpy(run.record.data(), &config, sizeof config);
}

}  // namespace

const shell::InstallerTable& CompilerInstaller() {
  static const shell::InstallerTable table{
      .programName = "ZOKCFG",
      .commandName = "zokcfg",
      .productName = "ZOK",
      .targetName = "ZOK.EXE",
      .patchId = {8, 'Z', 'O', 'K', 'P', 'A', 'T', 'C', 'H'},
      .recordSize = CompilerConfigSize,
      .cfgName = "ZOK.CFG",
      .title = "ZOKCFG V  1.10  Lister/Compiler (ZOK) Installation",
      .subtitle = "Settings are written into ZOK.EXE; <ESC> quits, no changes",
      .questions = AskQuestions,
  };
  return table;
}

}  // namespace compiler
