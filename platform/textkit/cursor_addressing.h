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

// What the terminal's entry offers of what the screen is drawn with, each in exactly the
// form that is sent. An entry that is not found (or cannot be read) offers all but colour
// erase and scrolling by lines, with 16 colours: a terminal newer than the machine's
// terminfo is given the benefit of the doubt, as it has been all along.
struct TerminalAbilities {
  bool known = false;             // the entry was found and read
  int colours = 16;               // "colors", where "setaf" and "setab" set them; 0: none
  bool erasesInColour = false;    // "bce"
  bool setsScrollRegion = true;   // "csr" as CSI top;bottom r
  bool deletesLines = true;       // "dl" as CSI n M
  bool scrollsUpByLines = false;  // "indn" as CSI n S
  bool columnAddress = true;      // "hpa" as CSI n G
  bool stepsColumns = true;       // "cuf" and "cub" as CSI n C and CSI n D
  bool cursorShapes = true;       // "Ss" (an extended capability) as DECSCUSR, CSI n SP q
  bool hidesCursor = true;        // "civis" and "cnorm" with CSI ? 25 l and CSI ? 25 h
  friend bool operator==(const TerminalAbilities&, const TerminalAbilities&) = default;
};
TerminalAbilities ReadTerminalAbilities(const char* term, const std::vector<std::string>& folders);

// Whether the terminal's entry says it erases in the background colour last set (terminfo's
// "bce"), so that rows it scrolls in are blank in that colour; false when TERM or its entry
// is not found, as then nothing is known of the blanks it makes.
bool ErasesInBackgroundColour(const char* term, const std::vector<std::string>& folders);

// Whether the terminal's entry scrolls the region up by a number of lines as "CSI n S"
// (terminfo's "indn" with exactly that form); false when TERM or its entry is not found.
bool ScrollsUpByLines(const char* term, const std::vector<std::string>& folders);

}  // namespace textkit
