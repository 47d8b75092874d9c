// The compiler's five questions after the BBS type: the area file, the alternate FILES.x
// path (Remote Access 1.xx only), the two compiled files and the short-moment switch, asked
// in that order, each on the field of the record it sets.
#pragma once

#include "compiler/compiler_config.h"
#include "shell/run.h"

namespace compiler {

// Asks the five in order and stores every accepted answer in config; ESC ends the run.
void AskCompilerQuestions(shell::Run& run, CompilerConfig& config);

}  // namespace compiler
