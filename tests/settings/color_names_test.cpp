// Colour bytes in words and back.
#include "settings/color_names.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorNames, EveryByteInWordsReadsBackAsItself) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text = settings::ColorText(static_cast<uint8_t>(byte));
    EXPECT_EQ(settings::ParseColor(text), byte) << text;
  }
}

TEST(ColorNames, Words) {
  const std::pair<uint8_t, const char*> cases[] = {
      {0x00, "Black on Black"},
      {0x1E, "Yellow on Blue"},
      {0x9E, "Yellow on Blue, blink"},
      {0x3B, "LightCyan on Cyan"},
      {0x78, "DarkGray on LightGray"},
      {0x4F, "White on Red"},
      {0xF5, "Magenta on LightGray, blink"},
  };
  for (const auto& [byte, text] : cases) EXPECT_EQ(settings::ColorText(byte), text);
}

TEST(ColorNames, ReadingBack) {
  const std::pair<const char*, std::optional<uint8_t>> cases[] = {
      {"yellow on blue", 0x1E},
      {"YELLOW ON BLUE, BLINK", 0x9E},
      {"  Yellow  on  Blue ,blink ", 0x9E},
      {"LightGrey on Black", 0x07},
      {"darkgrey on lightgrey", 0x78},
      {"White", 0x0F},
      {"White, blink", 0x8F},
      {"0", 0},
      {"255", 255},
      {" 30 ", 30},
      {"256", std::nullopt},
      {"-1", std::nullopt},
      {"Yellow on Yellow", std::nullopt},  // a background is one of the first eight
      {"Yellow on LightBlue", std::nullopt},
      {"Purple on Blue", std::nullopt},
      {"Yellow on", std::nullopt},
      {"Yellow on Blue, bright", std::nullopt},
      {"Yellow Blue", std::nullopt},
      {"", std::nullopt},
      {"0x1E", std::nullopt},
  };
  for (const auto& [text, byte] : cases) EXPECT_EQ(settings::ParseColor(text), byte) << text;
}

TEST(ColorNames, TheListNamesAllSixteen) {
  EXPECT_EQ(settings::ColorNameList(),
            "Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGray, DarkGray, LightBlue, "
            "LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White");
  EXPECT_EQ(settings::ColorNameList(8), "Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGray");
}

// Only a text of two known names whose background is a bright one is said to be so.
TEST(ColorNames, ABrightBackgroundIsToldApart) {
  const std::pair<const char*, bool> cases[] = {
      {"Yellow on Yellow", true},
      {"yellow ON lightblue, BLINK", true},
      {"LightGrey on DarkGrey", true},
      {"Yellow on Blue", false},
      {"Purple on Yellow", false},
      {"Yellow on Purple", false},
      {"Yellow on White, bright", false},
      {"Yellow", false},
      {"30", false},
      {"", false},
  };
  for (const auto& [text, bright] : cases)
    EXPECT_EQ(settings::NamesABrightBackground(text), bright) << text;
}

}  // namespace
