#include "compiler/compiler_installer.h"

namespace compiler {
namespace {

void AskCompilerQuestions(shell::Run&) {}

}  // namespace

const shell::InstallerTable& CompilerInstaller() {
  static const shell::InstallerTable table{
      .programName = "ZOKCFG",
      .productName = "ZOK",
      .targetName = "ZOK.EXE",
      .patchId = {8, 'Z', 'O', 'K', 'P', 'A', 'T', 'C', 'H'},
      .recordSize = 319,
      .cfgName = "ZOK.CFG",
      .title = "ZOKCFG V  1.10  Lister/Compiler (ZOK) Installation",
      .subtitle = "Settings are written into ZOK.EXE; <ESC> quits, no changes",
      .questions = AskCompilerQuestions,
  };
  return table;
}

}  // namespace compiler
