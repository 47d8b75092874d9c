// The dialog from the first screen to the write: load the block, offer the old configuration,
// ask the BBS type and the installer's questions, store the block.
#pragma once

#include "dialog/run_end.h"

namespace dialog {

class Run;

// The run sequence, from the first screen to EndInstall; gives back how it ended, for main to
// say below the screen once the terminal is given back and to exit with.
RunEnd RunInstaller(Run& run);

}  // namespace dialog
