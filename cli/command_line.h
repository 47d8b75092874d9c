// The installers' command line. Without arguments the dialog runs, as it always has; the
// other forms read or change the settings without a terminal:
//   --show [--json]            print the settings
//   --get NAME... [--json]     print the named settings' values
//   --set NAME=VALUE ...       change the named settings
//   --apply FILE               change the settings FILE gives ("-": standard input)
//   --target PATH              the executable to use instead of the one on the DOS path
//   --drives [--json]          the DOS drives, PATH and current directory the emulator has
//   --dir DOSPATH [--json]     a DOS folder as the emulator lists it
//   --help, --version
// Long options may be shortened to a prefix no other one shares; "--" ends the options.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "failure/fault.h"

namespace cli {

// One change asked for on the command line, in the order given: a --set, or a file to apply.
struct ChangeSource {
  enum Kind { Assignment, File } kind;
  std::string text;  // "NAME=VALUE", or the file's name
};

struct CommandLine {
  enum Action { Dialog, Help, Version, Show, Get, Change, Drives, Dir } action = Dialog;
  bool json = false;
  std::string folder;  // of --dir
  std::optional<std::string> target;
  std::vector<ChangeSource> changes;
  std::vector<std::string> names;  // of --get, in their order
};

// The command line, or, when it is not one the programs take, a fault of kind Usage whose
// cause says what is wrong.
failure::Result<CommandLine> ParseCommandLine(const std::vector<std::string_view>& arguments);

}  // namespace cli
