// The command-line forms that read or change the settings of the target without a terminal:
// --show prints them, --set and --apply change them all or nothing, through the same load,
// checks, store and close as the dialog.
#pragma once

#include <functional>

#include "cli/command_line.h"
#include "cli/text_io.h"
#include "failure/fault.h"
#include "platform/dos/dos.h"
#include "settings/installer_table.h"

namespace cli {

struct SettingsStreams {
  TextInput in;                                // "--apply -" reads it
  TextOutput out;                              // what --show prints
  std::function<void(bool hold)> holdSignals;  // around the write-back, as in the dialog
};

// Runs a Show or Change command line on the DOS machine. Otherwise the fault, for the program
// to tell (cli/command_failure.h) and end with. Nothing is written unless every value is
// accepted and one byte changes.
failure::Status RunSettingsCommand(const settings::InstallerTable& table, const CommandLine& line,
                                   dos::Dos& dos, const SettingsStreams& streams);

}  // namespace cli
