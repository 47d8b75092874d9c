#include "platform/textkit/display_mode.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/cp437/codepage.h"

namespace textkit {
namespace {

bool Set(const char* value) { return value != nullptr && value[0] != '\0'; }

// The locale's codeset as the C library sees it. The program's own locale is left as it
// was (the layers above rely on the C locale); a locale the system does not have is judged
// by its name, since the terminal it was set for is what counts.
bool LocaleIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    return LocaleNameIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  }
  const bool utf8 = CodesetIsUtf8(nl_langinfo(CODESET));
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

}  // namespace

DisplayMode ChooseDisplayMode(const char* noColor, const char* colorTerm, bool utf8) {
  DisplayMode mode;
  mode.utf8 = utf8;
  if (Set(noColor)) {
    mode.colour = ColourMode::Monochrome;
  } else if (Set(colorTerm) && (std::string_view(colorTerm) == "truecolor" ||
                                std::string_view(colorTerm) == "24bit")) {
    mode.colour = ColourMode::TrueColour;
  }
  return mode;
}

namespace {

// What a terminal takes beyond what its terminfo entry says, found out on that terminal; the
// entries of both say 8 colours. Neither takes DECSCUSR, which their entries leave out too:
// the Linux console's CSI q sets the keyboard's lights, and GNU screen swallows it.
struct BeyondEntry {
  std::string_view term;
  bool brightForeground;  // SGR 90-97
};
constexpr BeyondEntry kBeyondEntry[] = {
    // console_codes(4), man-pages 6.03: "90..97 set foreground to bright versions of 30..37".
    {"linux", true},
    // GNU screen 4.09.00, run in tmux 3.3a: CSI 91 m reaches the outer terminal as bright
    // red. It passes CSI 38;5;n on only where its outer terminal has 256 colours: not used.
    {"screen", true},
};

bool TakesBrightForeground(std::string_view term) {
  for (const BeyondEntry& row : kBeyondEntry) {
    if (row.term == term) return row.brightForeground;
  }
  return false;
}

ColourMode ColoursOffered(const TerminalAbilities& can, std::string_view term) {
  if (can.colours >= 256) return ColourMode::Palette256;
  if (can.colours >= 16 || (can.colours >= 8 && TakesBrightForeground(term))) {
    return ColourMode::Standard;
  }
  if (can.colours >= 8) return ColourMode::Ansi8;
  return ColourMode::Monochrome;
}

}  // namespace

DisplayMode FitToTerminal(DisplayMode chosen, const TerminalAbilities& can, std::string_view term) {
  DisplayMode mode = chosen;
  if (mode.colour == ColourMode::Standard && can.known) mode.colour = ColoursOffered(can, term);
  mode.erasesInColour = can.erasesInColour;
  mode.scrollsUpByLines = can.scrollsUpByLines;
  mode.setsScrollRegion = can.setsScrollRegion;
  mode.deletesLines = can.deletesLines;
  mode.columnAddress = can.columnAddress;
  mode.stepsColumns = can.stepsColumns;
  mode.cursorShapes = can.cursorShapes;
  mode.hidesCursor = can.hidesCursor;
  return mode;
}

bool CodesetIsUtf8(std::string_view codeset) {
  std::string plain;
  for (char c : codeset) {
    if (c == '-' || c == '_') continue;
    // A codeset name is ASCII; a byte above 7Fh could upper-case to a plain letter here.
    if (static_cast<uint8_t>(c) >= 0x80) return false;
    plain += static_cast<char>(cp437::UpperCase(static_cast<uint8_t>(c)));
  }
  return plain == "UTF8";
}

bool LocaleNameIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* name = Set(lcAll) ? lcAll : Set(lcCtype) ? lcCtype : Set(lang) ? lang : nullptr;
  if (name == nullptr) return false;
  std::string_view text(name);
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  text.remove_prefix(dot + 1);
  return CodesetIsUtf8(text.substr(0, text.find('@')));
}

DisplayMode DetectDisplayMode() {
  return ChooseDisplayMode(std::getenv("NO_COLOR"), std::getenv("COLORTERM"), LocaleIsUtf8());
}

}  // namespace textkit
