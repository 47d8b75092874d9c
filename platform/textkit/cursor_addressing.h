// Whether the terminal TERM names can place the cursor, which a full screen needs. A dumb
// terminal (TERM unset, empty or "dumb", or one whose terminfo entry has no cursor address)
// would show the screen's escape sequences as text or scroll them away.
#pragma once

#include <string>
#include <vector>

namespace textkit {

// The folders terminfo entries are looked for in, in ncurses' order: $TERMINFO,
// ~/.terminfo, those of $TERMINFO_DIRS (an empty one standing for the system's), then the
// system's own.
std::vector<std::string> TerminfoFolders(const char* terminfo, const char* home,
                                         const char* terminfoDirs);

// Empty when the terminal can place the cursor, or when its entry is not found (a terminal
// newer than the machine's terminfo is given the benefit of the doubt); otherwise why not,
// for a line on standard error: "TERM is not set", "TERM=dumb cannot place the cursor".
std::string MissingCursorAddressing(const char* term, const std::vector<std::string>& folders);

// Whether the terminal's entry says it erases in the background colour last set (terminfo's
// "bce"), so that rows it scrolls in are blank in that colour; false when TERM or its entry
// is not found, as then nothing is known of the blanks it makes.
bool ErasesInBackgroundColour(const char* term, const std::vector<std::string>& folders);

// Whether the terminal's entry scrolls the region up by a number of lines as "CSI n S"
// (terminfo's "indn" with exactly that form); false when TERM or its entry is not found.
bool ScrollsUpByLines(const char* term, const std::vector<std::string>& folders);

}  // namespace textkit
