// The installers' command line. Without arguments the dialog runs, as it always has; the
// other forms read or change the settings without a terminal:
//   --show [--json]            print the settings
//   --set NAME=VALUE ...       change the named settings
//   --apply FILE               change the settings FILE gives ("-": standard input)
//   --target PATH              the executable to use instead of the one on the DOS path
//   --drives [--json]          the DOS drives, PATH and current directory the emulator has
//   --dir DOSPATH [--json]     a DOS folder as the emulator lists it
//   --help, --version
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {


// One change asked for on the command line, in the order given: a --set, or a file to apply.
struct ChangeSource {
  enum Kind { Assignment, File } kind;
  std::string text;  // "NAME=VALUE", or the file's name
};

struct CommandLine {
  enum Action { Dialog, Help, Version, Show, Change, Drives, Dir } action = Dialog;
  bool json = false;
  std::string folder;  // of --dir
  std::optional<std::string> target;
  std::vector<ChangeSource> changes;
};

// The command line, or nothing when it is not one the programs take (a usage error); error
// then says what is wrong, for a line before the usage.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string_view>& arguments,
                                            std::string& error);

// The usage text, with the command's name and its target's ("ZOV.EXE").
std::string UsageText(std::string_view command, std::string_view target);

}  // namespace shell
