#include "cli/usage_host.h"

namespace cli {
namespace {

// The console needs no terminal type, and draws its own colours and frames: TERM, NO_COLOR,
// COLORTERM and the locale are not read here.
constexpr UsageVariable Environment[] = {
    {"DOSBOX_CONF", "config files (';' between), else the emulator's own"},
    {"DOSBOX_VARIANT", "the emulator: 0.74, staging or x (else guessed)"},
    {"DOSDRIVE_A..Z", "host folder of a DOS drive (DOSDRIVE_C=C:\\BBSROOT)"},
    {"DOSPATH", "the DOS PATH, verbatim (C:\\BBS;D:\\UTIL)"},
    {"PATH", "no DOSPATH, no configuration: entries on a drive"},
    {"USERPROFILE", "~ in a configuration"},
    {"LOCALAPPDATA", "where the emulators keep their configuration"},
};

constexpr HostUsage Usage = {
    Environment,
    "a DOS name (C:\\BBS\\TARGET) when its drive letter is a DOS drive, a host path "
    "(C:\\BBSROOT\\BBS\\TARGET) when it is not or when only the host has that file, and "
    "refused when both have one; \\\\?\\C:\\... is always a host path",
    "",
    "",
};

}  // namespace

const HostUsage& HostUsageText() { return Usage; }

}  // namespace cli
