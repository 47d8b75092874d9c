/*
 * Supplies the host-dependent parts of --help for a host with signals: the environment table, the
 * wording for --target and the last exit-code row. All of it is constant data gathered in one
 * object, so the reference handed out stays valid for the whole run.
 */
#include "cli/usage_host.h"

namespace cli {
namespace {

// The longest name, "LC_ALL, LC_CTYPE, LANG", takes 22 of the 26 columns.
constexpr UsageVariable Environment[] = {
    {"DOSBOX_CONF", "config files (':' between), else the emulator's own"},
    {"DOSBOX_VARIANT", "the emulator: 0.74, staging or x (else guessed)"},
    {"DOSDRIVE_A..Z", "host directory of a DOS drive (DOSDRIVE_C=/srv/bbs)"},
    {"DOSPATH", "the DOS PATH, verbatim (C:\\BBS;D:\\UTIL)"},
    {"PATH", "no DOSPATH, no configuration: entries on a drive"},
    {"HOME", "~ in a configuration, and where emulators keep theirs"},
    {"XDG_CONFIG_HOME", "where staging and DOSBox-X keep their configuration"},
    {"TERM", "the dialog's terminal; unset, empty or dumb: refused"},
    {"NO_COLOR", "set and not empty: the dialog without colours"},
    {"COLORTERM", "truecolor or 24bit: the exact VGA palette"},
    {"LC_ALL, LC_CTYPE, LANG", "not UTF-8: frames and shades in plain ASCII"},
};

// With 128+n, signal 2 gives 130.
constexpr HostUsage Usage = {
    Environment,
    "a DOS name (C:\\BBS\\TARGET) or a host path",
    "128+n",
    "ended by signal n; the executable is never left half-written",
};

}  // namespace

const HostUsage& HostUsageText() { return Usage; }

}  // namespace cli
