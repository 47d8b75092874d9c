/*
 * Checks, with tables of inputs and expected results, how the display mode follows from
 * environment values and how locale and codeset names are judged to be UTF-8. The values go in as
 * plain arguments, with null for an unset variable, so the tests do not touch the real
 * environment.
 */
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
