// --drives and --dir: the DOS world the installers see, as the user's emulator sets it up,
// printed for the user to compare with what the emulator shows. No executable is opened.
#pragma once

#include "cli/command_line.h"
#include "cli/text_io.h"
#include "failure/fault.h"
#include "platform/dos/dos.h"

namespace cli {

// Otherwise the fault, for the program to tell (cli/command_failure.h).
failure::Status RunDosWorldCommand(const CommandLine& line, const dos::Dos& dos, TextOutput out);

}  // namespace cli
