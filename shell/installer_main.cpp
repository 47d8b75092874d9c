#include <iostream>

#include "platform/textkit/terminal_kit.h"
#include "shell/run.h"

namespace shell {

int InstallerMain(const InstallerTable& table) {
  std::string error;
  // DOS first: a directory that lies on no drive is said before the screen is taken.
  auto dos = dos::Dos::Start(dos::Setup::FromEnvironment(), error);
  if (!dos) {
    std::cerr << table.commandName << ": " << error << '\n';
    return ExitFailure;
  }
  for (const std::string& note : dos->Notes()) {
    std::cerr << table.commandName << ": " << note << '\n';
  }
  auto kit = textkit::StartTerminal(error);
  if (!kit) {
    std::cerr << table.commandName << ": " << error << '\n';
    return ExitFailure;
  }
  Run run(table, *kit, *dos);
  RunInstaller(run);
}

}  // namespace shell
