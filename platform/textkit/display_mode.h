// How the terminal shows the PC's screen: in the 16 PC colours as the standard ANSI colours
// (SGR 30-37 and 90-97; with only 8, the bright ones as bold), as the entries of the 256-colour
// palette nearest to the VGA colours, as their exact VGA values (24-bit terminals), or without
// colour; whether it can show the code page's glyphs (a UTF-8 locale) or only ASCII; and what
// else of the terminal's the writer may use, as its terminfo entry offers it.
#pragma once

#include <string_view>

#include "platform/textkit/cursor_addressing.h"

namespace textkit {

enum class ColourMode { Standard, TrueColour, Monochrome, Ansi8, Palette256 };

struct DisplayMode {
  ColourMode colour = ColourMode::Standard;
  bool utf8 = true;
  // The terminal erases in the background colour last set (terminfo's "bce"): the rows a
  // scroll brings in are blank in a colour that is known.
  bool erasesInColour = false;
  // The terminal scrolls its scroll region up by n lines on "CSI n S" (terminfo's "indn").
  bool scrollsUpByLines = false;
  // The rest of what its entry offers (TerminalAbilities); all of it unless the entry says not.
  bool setsScrollRegion = true;
  bool deletesLines = true;
  bool columnAddress = true;
  bool stepsColumns = true;
  bool cursorShapes = true;
  bool hidesCursor = true;
  friend bool operator==(DisplayMode, DisplayMode) = default;
};

// NO_COLOR set and not empty: no colour. COLORTERM "truecolor" or "24bit": exact colours.
DisplayMode ChooseDisplayMode(const char* noColor, const char* colorTerm, bool utf8);

// "UTF-8", "utf8" and their spellings in any case.
bool CodesetIsUtf8(std::string_view codeset);

// The locale's character set as the environment names it: the first set one of LC_ALL,
// LC_CTYPE and LANG ("de_DE.UTF-8"); none set is the C locale, ASCII.
bool LocaleNameIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// The mode the environment chose, fitted to the terminal: what its terminfo entry offers,
// and what that terminal is known to take beyond its entry. Without a choice of the
// environment, an entry of 256 colours or more gets the palette, one of 16 the ANSI colours,
// one of 8 the ANSI colours with bold for the bright ones, and one without colours none.
DisplayMode FitToTerminal(DisplayMode chosen, const TerminalAbilities& can, std::string_view term);

// The display mode of this process's environment and locale.
DisplayMode DetectDisplayMode();

}  // namespace textkit
