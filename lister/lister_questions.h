// The lister's ten questions after the BBS type: the compiled files, the help files, the
// tag-file path, four yes/no switches and the date format, asked in that order, each on the
// field of the record it sets.
#pragma once

#include "lister/lister_config.h"
#include "shell/run.h"

namespace lister {

// Asks the ten in order and stores every accepted answer in config; ESC ends the run.
void AskListerQuestions(shell::Run& run, ListerConfig& config);

}  // namespace lister
