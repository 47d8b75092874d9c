// Every exit code of the two programs, in one table: --help, the README and the manual page
// list them from it, so a code and its meaning are written once.
#pragma once

#include <string_view>

#include "failure/fault.h"

namespace failure {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitFailure = 16;
// The block was written and flushed, but a step after it failed (the flush or the close at the
// end): the new settings are in the file, which a script must not take for "nothing written".
inline constexpr int ExitWrittenThenFailed = 17;
// The block was written into the file that was read, but by then that file no longer stood
// under its name: the settings went into the file that was moved away.
inline constexpr int ExitWrittenElsewhere = 18;
inline constexpr int ExitCtrlBreak = 255;

// The code a command line ends with for a fault of this kind. (The dialog ends with
// ExitFailure whatever failed: its line below the screen says whether the file was written.)
constexpr int ExitCodeOf(Kind kind) {
  switch (kind) {
    case Kind::Usage: return ExitUsage;
    case Kind::WrittenThenFailed: return ExitWrittenThenFailed;
    case Kind::WrittenElsewhere: return ExitWrittenElsewhere;
    default: return ExitFailure;
  }
}

struct ExitCode {
  int code;
  std::string_view meaning;
};

// The README's and the manual page's tables hold these rows word for word (a test compares).
inline constexpr ExitCode ExitCodes[] = {
    {ExitSuccess, "the settings were written, or shown, or needed no change"},
    {ExitUsage,
     "a command line the programs do not take; standard error says why and points to --help"},
    {ExitFailure, "an error, an abort or a refused value: the executable was not written"},
    {ExitWrittenThenFailed,
     "the new settings are written, but a step after the write failed (the close or its "
     "flush); the dialog ends with 16 then and says so below the screen"},
    {ExitWrittenElsewhere,
     "the new settings went into the executable that was read, but it had been moved away "
     "from its name meanwhile; the dialog ends with 16 then and says so below the screen"},
    {ExitCtrlBreak, "Ctrl-C in the dialog outside an entry field"},
};

}  // namespace failure
