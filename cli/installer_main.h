// The programs' main: the dialog on the terminal, or one of the command-line forms.
#pragma once

#include "settings/installer_table.h"

namespace cli {

// Reads the command line; a usage error prints the usage on standard error and gives 2.
// Without arguments it starts DOS and the terminal (refusing with one line on standard error
// and 16 when it cannot) and runs the dialog.
int InstallerMain(const settings::InstallerTable& table, int argc, char** argv);

}  // namespace cli
