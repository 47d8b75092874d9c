// The first step of every dialog: the offer to read an old configuration file over the
// record.
#pragma once

namespace dialog {

class Run;

void ImportOldConfig(Run& run);

}  // namespace dialog
