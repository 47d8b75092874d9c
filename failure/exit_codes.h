// Every exit code of the two programs, in one table: --help lists them from it, so a code and
// its meaning are written once.
#pragma once

#include <string_view>

namespace failure {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitFailure = 16;
inline constexpr int ExitCtrlBreak = 255;

struct ExitCode {
  int code;
  std::string_view meaning;
};

inline constexpr ExitCode ExitCodes[] = {
    {ExitSuccess, "the settings were written, or shown, or needed no change"},
    {ExitUsage, "a command line the programs do not take; the usage follows on standard error"},
    {ExitFailure, "an error, an abort or a refused value: the executable was not written"},
    {ExitCtrlBreak, "Ctrl-C in the dialog outside an entry field"},
};

}  // namespace failure
