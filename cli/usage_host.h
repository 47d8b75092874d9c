// What --help says that differs by host: the environment the programs read there, with its
// own examples and list separator, how --target tells a DOS name from a host path, and how a
// run can be ended from outside.
#pragma once

#include <span>
#include <string_view>

namespace cli {

// An environment variable and what it does, in one line of at most 53 characters (the column
// of names is 26 wide).
struct UsageVariable {
  std::string_view name;
  std::string_view meaning;
};

struct HostUsage {
  std::span<const UsageVariable> environment;
  // How --target names the executable, after "the executable, instead of the one found on
  // the DOS path: "; TARGET stands for the target's name.
  std::string_view target;
  // The last row of the exit codes, its code and its meaning; an empty code for none.
  std::string_view endedCode, endedMeaning;
};

const HostUsage& HostUsageText();

}  // namespace cli
