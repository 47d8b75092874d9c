// Colour bytes as words, for the command line: "LightCyan on Blue, blink" for 3Bh + 80h.
// The sixteen PC colour names once; a background is one of the first eight, bit 7 blinks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// "Yellow on Blue" for 1Eh, "Yellow on Blue, blink" for 9Eh.
std::string ColorText(uint8_t color);

// A colour written as ColorText writes it, in any letter case, LightGrey and DarkGrey too; a
// foreground alone stands on Black. Also a number from 0 to 255. Nothing else.
std::optional<uint8_t> ParseColor(std::string_view text);

// Names whose background is one of the last eight ("Yellow on Yellow"), which only a
// foreground can be: such a text is no colour, and its refusal says why.
bool NamesABrightBackground(std::string_view text);

// The first count of the sixteen names in attribute order (the first eight are the
// backgrounds), for a refusal that says what is wanted.
std::string ColorNameList(size_t count = 16);

}  // namespace settings
