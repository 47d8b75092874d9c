#include "cli/installer_main.h"

#include <iostream>

#include "platform/textkit/signals.h"
#include "platform/textkit/terminal_kit.h"
#include "cli/command_line.h"
#include "cli/settings_command.h"
#include "cli/usage.h"
#include "dialog/run.h"

namespace shell {
namespace {

// The dialog on the terminal; returns only when the terminal cannot be had.
int RunDialog(const InstallerTable& table, dos::Dos& dos, const CommandLine& line) {
  std::string error;
  auto kit = textkit::StartTerminal(error);
  if (!kit) {
    std::cerr << table.commandName << ": " << error << '\n';
    return ExitFailure;
  }
  Run run(table, *kit, dos);
  run.target.named = line.target;
  RunInstaller(run);
}

// Signals wait while the block is written; one that came meanwhile then ends the program as
// it would have, or not at all when it was ignored from the start.
void HoldSignals(bool hold) { textkit::BlockEndingSignals(hold); }

}  // namespace

int InstallerMain(const InstallerTable& table, int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string usageError;
  const auto line = ParseCommandLine(arguments, usageError);
  if (!line) {
    std::cerr << table.commandName << ": " << usageError << '\n'
              << UsageText(table.commandName, table.targetName);
    return ExitUsage;
  }
  if (line->action == CommandLine::Help || line->action == CommandLine::Version) {
    if (line->action == CommandLine::Help) {
      std::cout << UsageText(table.commandName, table.targetName);
    } else {
      std::cout << table.commandName << ' ' << ZCFG_VERSION << '\n';
    }
    // A text that never arrived (>/dev/full, a closed output) is no success.
    if (std::cout.flush()) return ExitSuccess;
    std::cerr << table.commandName << ": cannot write to standard output\n";
    return ExitFailure;
  }

  std::string error;
  // DOS first: a directory that lies on no drive is said before the screen is taken.
  auto dos = dos::Dos::Start(dos::Setup::FromEnvironment(), error);
  if (!dos) {
    std::cerr << table.commandName << ": " << error << '\n';
    return ExitFailure;
  }
  for (const std::string& note : dos->Notes())
    std::cerr << table.commandName << ": " << note << '\n';
  if (line->action == CommandLine::Dialog) return RunDialog(table, *dos, *line);
  const SettingsStreams streams{std::cin, std::cout, std::cerr, HoldSignals};
  return RunSettingsCommand(table, *line, *dos, streams);
}

}  // namespace shell
