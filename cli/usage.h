// The text of --help, and the usage after a command line the programs do not take.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// The forms, each option in a line, the environment variables read and the exit codes, with
// the command's name and its target's ("ZOV.EXE").
std::string UsageText(std::string_view command, std::string_view target);

}  // namespace cli
