// The command-line forms that read or change the settings of the target without a terminal:
// --show prints them, --set and --apply change them all or nothing, through the same load,
// checks, store and close as the dialog.
#pragma once

#include <functional>
#include <iosfwd>

#include "platform/dos/dos.h"
#include "cli/command_line.h"
#include "settings/installer_table.h"

namespace shell {

struct SettingsStreams {
  std::istream& in;   // "--apply -" reads it
  std::ostream& out;  // what --show prints
  std::ostream& err;  // one line per refusal, beginning with the command's name
  std::function<void(bool hold)> holdSignals;  // around the write-back, as in the dialog
};

// Runs a Show or Change command line on the DOS machine; gives the exit code: 0, or 16 with
// the reason on err. Nothing is written unless every value is accepted and one byte changes.
int RunSettingsCommand(const InstallerTable& table, const CommandLine& line, dos::Dos& dos,
                       const SettingsStreams& streams);

}  // namespace shell
