// The second step of every dialog: the lines that name the types of BBS, then the question
// for the type, with the product named in its prompt.
#pragma once

namespace dialog {

class Run;

void AskBbsType(Run& run);

}  // namespace dialog
