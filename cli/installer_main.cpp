#include "cli/installer_main.h"

#include <new>
#include <stdexcept>

#include "cli/command_failure.h"
#include "cli/command_line.h"
#include "cli/dos_world_command.h"
#include "cli/settings_command.h"
#include "cli/text_io.h"
#include "cli/usage.h"
#include "dialog/install_sequence.h"
#include "dialog/run.h"
#include "failure/failure.h"
#include "platform/textkit/signals.h"
#include "platform/textkit/terminal_kit.h"

namespace cli {
namespace {

using failure::Failure;
using failure::Say;

// The one place where a failure of the command line reaches standard error: every line
// after the program's name, every text from outside quoted.
int Tell(const settings::InstallerTable& table, const Failure& failed) {
  WriteStandardError(failure::Told(table.commandName, failed));
  return failed.exitCode;
}

int Tell(const settings::InstallerTable& table, std::string_view own) {
  return Tell(table, Failure{failure::ExitFailure, {Say(own)}});
}

// Why the DOS machine would not start: the reason, or the folder the host refused, named as
// the user gave it, with the host's cause ("drive D: /srv/bbs: File name too long").
failure::Line StartRefusal(const failure::Fault& fault) {
  if (fault.hostPath.empty()) return Say(fault.cause);
  failure::Line line;
  if (!fault.dosName.empty()) line = Say("drive ", failure::Outside{fault.dosName}, " ");
  return line.Add(failure::HostLine(fault));
}

// The refusal of the start. Where no drive is there to stand on, what the configuration
// passed over (a mount of a missing folder) is said first, as it is when a drive is left:
// it says why.
int TellStartRefusal(const settings::InstallerTable& table, dos::Setup setup,
                     const failure::Fault& fault) {
  if (fault.kind == failure::Kind::NotMounted) {
    setup.needsDrive = false;
    if (const auto shown = dos::Dos::Start(setup)) {
      for (const std::string& note : (*shown)->Notes()) {
        WriteStandardError(failure::Told(table.commandName, Say(note)) + "\n");
      }
    }
  }
  return Tell(table, Failure{failure::ExitFailure, {StartRefusal(fault)}});
}

// The dialog on the terminal. What the run has to say below the screen is said once the
// terminal is given back, where the shell's prompt would stand.
int RunDialog(const settings::InstallerTable& table, dos::Dos& dos, const CommandLine& line) {
  std::string error;
  auto kit = textkit::StartTerminal(error);
  if (!kit) return Tell(table, error);
  dialog::Run run(table, *kit, dos);
  run.target.named = line.target;
  const dialog::RunEnd end = RunInstaller(run);
  kit->End();
  if (!end.note.empty()) WriteStandardError(end.note + "\n");
  return end.exitCode;
}

// Signals wait while the block is written; one that came meanwhile then ends the program as
// it would have, or not at all when it was ignored from the start.
void HoldSignals(bool hold) { textkit::BlockEndingSignals(hold); }

int Main(const settings::InstallerTable& table, int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto line = ParseCommandLine(arguments);
  if (!line) {
    // The reason, and where the rest is: the whole usage would push the reason off a screen.
    Tell(table, Failure{failure::ExitUsage, {Say(line.fault().cause)}});
    WriteStandardError("Try '" + std::string(table.commandName) + " --help'.\n");
    return failure::ExitUsage;
  }
  if (line->action == CommandLine::Help || line->action == CommandLine::Version) {
    const std::string text = line->action == CommandLine::Help
                                 ? UsageText(table.commandName, table.targetName)
                                 : std::string(table.commandName) + " " + ZCFG_VERSION + "\n";
    // A text that never arrived (>/dev/full, a closed output) is no success.
    TextOutput out = TextOutput::StandardOutput();
    out << text;
    if (out.Flush()) return failure::ExitSuccess;
    return Tell(table, "cannot write to standard output");
  }

  // DOS first: a directory that lies on no drive is said before the screen is taken. Only
  // the installers' own work needs a drive: --drives and --dir show why there is none.
  dos::Setup setup = dos::Setup::FromEnvironment();
  setup.needsDrive = line->action != CommandLine::Drives && line->action != CommandLine::Dir;
  auto started = dos::Dos::Start(setup);
  if (!started) return TellStartRefusal(table, setup, started.fault());
  const std::unique_ptr<dos::Dos> dos = std::move(*started);
  for (const std::string& note : dos->Notes()) {
    WriteStandardError(failure::Told(table.commandName, Say(note)) + "\n");
  }
  if (line->action == CommandLine::Dialog) return RunDialog(table, *dos, *line);
  if (line->action == CommandLine::Drives || line->action == CommandLine::Dir) {
    if (failure::Status shown = RunDosWorldCommand(*line, *dos, TextOutput::StandardOutput());
        !shown) {
      return Tell(table, CommandFailure(*dos, shown.fault()));
    }
    return failure::ExitSuccess;
  }
  const SettingsStreams streams{TextInput::StandardInput(), TextOutput::StandardOutput(),
                                HoldSignals};
  if (failure::Status ran = RunSettingsCommand(table, *line, *dos, streams); !ran) {
    return Tell(table, CommandFailure(table, *dos, ran.fault()));
  }
  return failure::ExitSuccess;
}

}  // namespace

int InstallerMain(const settings::InstallerTable& table, int argc, char** argv) {
  // Memory runs out only on input far beyond any real one; the program ends with a message
  // instead of dying of an uncaught exception. The store takes what it needs before its write,
  // so the target is as it was, but for the name's look-up after the write, which takes a few
  // hundred bytes. The terminal, when the dialog had it, is given back as the kit goes.
  try {
    return Main(table, argc, argv);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return Tell(table, "out of memory");
}

}  // namespace cli
