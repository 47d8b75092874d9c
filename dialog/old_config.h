// The first step of every dialog: the offer to read an old configuration file over the
// record.
#pragma once

#include "dialog/run_end.h"

namespace dialog {

class Run;

// Ends the run when the file the operator chose cannot be read.
Going ImportOldConfig(Run& run);

}  // namespace dialog
