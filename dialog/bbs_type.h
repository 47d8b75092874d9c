// The second step of every dialog: the lines that name the types of BBS, then the question
// for the type, with the product named in its prompt.
#pragma once

#include "dialog/run_end.h"

namespace dialog {

class Run;

Going AskBbsType(Run& run);

}  // namespace dialog
