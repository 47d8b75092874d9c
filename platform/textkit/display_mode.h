// How the terminal shows the PC's screen: in the 16 PC colours as the standard ANSI colours,
// as their exact VGA values (24-bit terminals), or without colour; and whether it can show
// the code page's glyphs (a UTF-8 locale) or only ASCII.
#pragma once

#include <string_view>

namespace textkit {

enum class ColourMode { Standard, TrueColour, Monochrome };

struct DisplayMode {
  ColourMode colour = ColourMode::Standard;
  bool utf8 = true;
  // The terminal erases in the background colour last set (terminfo's "bce"): the rows a
  // scroll brings in are blank in a colour that is known.
  bool erasesInColour = false;
  // The terminal scrolls its scroll region up by n lines on "CSI n S" (terminfo's "indn").
  bool scrollsUpByLines = false;
  friend bool operator==(DisplayMode, DisplayMode) = default;
};

// NO_COLOR set and not empty: no colour. COLORTERM "truecolor" or "24bit": exact colours.
DisplayMode ChooseDisplayMode(const char* noColor, const char* colorTerm, bool utf8);

// "UTF-8", "utf8" and their spellings in any case.
bool CodesetIsUtf8(std::string_view codeset);

// The locale's character set as the environment names it: the first set one of LC_ALL,
// LC_CTYPE and LANG ("de_DE.UTF-8"); none set is the C locale, ASCII.
bool LocaleNameIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// The display mode of this process's environment and locale.
DisplayMode DetectDisplayMode();

}  // namespace textkit
