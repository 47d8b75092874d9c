#include "platform/textkit/display_mode.h"

#include <gtest/gtest.h>

namespace textkit {
namespace {

TEST(DisplayMode, ColourFromTheEnvironment) {
  // A noColor value beats colorTerm: "1" together with "truecolor" still gives Monochrome.
  const struct {
    const char* noColor;
    const char* colorTerm;
    ColourMode colour;
  } cases[] = {
      {nullptr, nullptr, ColourMode::Standard},
      {"", nullptr, ColourMode::Standard},  // NO_COLOR counts only when it has a value
      {"1", nullptr, ColourMode::Monochrome},
      {nullptr, "truecolor", ColourMode::TrueColour},
      {nullptr, "24bit", ColourMode::TrueColour},
      {nullptr, "yes", ColourMode::Standard},
      {"1", "truecolor", ColourMode::Monochrome},
  };
  for (const auto& c : cases) {
    // The dash stands for null, so a failure message tells an unset variable from an empty one.
    EXPECT_EQ(ChooseDisplayMode(c.noColor, c.colorTerm, true).colour, c.colour)
        << (c.noColor ? c.noColor : "-") << " " << (c.colorTerm ? c.colorTerm : "-");
  }
  EXPECT_FALSE(ChooseDisplayMode(nullptr, nullptr, false).utf8);
}

// The colours an entry offers, and what a terminal takes beyond its entry: 256 colours the
// palette, 16 (or 8 on a terminal known to take SGR 90-97) the ANSI colours, 8 bright as bold,
// none no colour; a choice of the environment stands; an entry not found keeps the ANSI
// colours. Everything else comes from the entry as it is.
TEST(DisplayMode, FittedToTheTerminal) {
  auto with = [](int colours) {
    TerminalAbilities can;
    can.known = true;
    can.colours = colours;
    return can;
  };
  const DisplayMode standard = ChooseDisplayMode(nullptr, nullptr, true);
  const DisplayMode rgb = ChooseDisplayMode(nullptr, "truecolor", true);
  const DisplayMode mono = ChooseDisplayMode("1", nullptr, true);
  const struct {
    DisplayMode chosen;
    TerminalAbilities can;
    const char* term;
    ColourMode colour;
  } cases[] = {
      {standard, with(256), "xterm-256color", ColourMode::Palette256},
      {standard, with(16777216), "xterm-direct", ColourMode::Palette256},
      {standard, with(88), "rxvt-unicode", ColourMode::Standard},
      {standard, with(16), "xterm-16color", ColourMode::Standard},
      {standard, with(8), "xterm", ColourMode::Ansi8},
      {standard, with(8), "linux", ColourMode::Standard},
      {standard, with(8), "screen", ColourMode::Standard},
      {standard, with(8), "screen-bce", ColourMode::Ansi8},
      {standard, with(0), "vt100", ColourMode::Monochrome},
      {standard, TerminalAbilities{}, "newer-than-terminfo", ColourMode::Standard},
      {rgb, with(256), "xterm-256color", ColourMode::TrueColour},
      {rgb, with(0), "vt100", ColourMode::TrueColour},
      {mono, with(256), "xterm-256color", ColourMode::Monochrome},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitToTerminal(c.chosen, c.can, c.term).colour, c.colour)
        << c.term << " with " << c.can.colours;
  }
  TerminalAbilities vt100 = with(0);
  vt100.deletesLines = vt100.columnAddress = vt100.cursorShapes = vt100.hidesCursor = false;
  vt100.erasesInColour = true;
  const DisplayMode fitted = FitToTerminal(standard, vt100, "vt100");
  EXPECT_FALSE(fitted.deletesLines);
  EXPECT_FALSE(fitted.columnAddress);
  EXPECT_FALSE(fitted.cursorShapes);
  EXPECT_FALSE(fitted.hidesCursor);
  EXPECT_TRUE(fitted.erasesInColour);
  EXPECT_TRUE(fitted.setsScrollRegion);
  EXPECT_TRUE(fitted.stepsColumns);
  EXPECT_FALSE(fitted.scrollsUpByLines);
}

TEST(DisplayMode, Utf8Locales) {
  // Empty names are passed over like null ones: with lcAll and lcCtype both "", the "fr_FR.UTF-8"
  // in lang decides.
  const struct {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, "de_DE.UTF-8", true},
      {nullptr, nullptr, "en_US.utf8", true},
      {nullptr, nullptr, "sr_RS.UTF-8@latin", true},
      {nullptr, nullptr, "de_DE.ISO-8859-1", false},
      {nullptr, "C.UTF-8", "C", true},
      {"C", "C.UTF-8", "de_DE.UTF-8", false},  // LC_ALL wins over the others
      {"", "", "fr_FR.UTF-8", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocaleNameIsUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
  EXPECT_TRUE(CodesetIsUtf8("UTF-8"));
  EXPECT_TRUE(CodesetIsUtf8("utf8"));
  EXPECT_FALSE(CodesetIsUtf8("ANSI_X3.4-1968"));
  // 96h would upper-case to U in the code page; a name with such a byte is no UTF-8 codeset.
  EXPECT_FALSE(CodesetIsUtf8("\x96TF-8"));
}

}  // namespace
}  // namespace textkit
