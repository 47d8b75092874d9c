#include "settings/color_names.h"

#include <array>
#include <charconv>

#include "settings/letters_and_blanks.h"

namespace settings {
namespace {

// The PC's sixteen colours in attribute order; backgrounds take the first eight.
constexpr std::array<std::string_view, 16> ColorNames = {
    "Black",    "Blue",         "Green",    "Cyan",      "Red",        "Magenta",
    "Brown",    "LightGray",    "DarkGray", "LightBlue", "LightGreen", "LightCyan",
    "LightRed", "LightMagenta", "Yellow",   "White",
};

constexpr uint8_t BlinkBit = 0x80;
constexpr std::string_view OnWord = " on ";
constexpr std::string_view BlinkWord = "blink";

// Both spellings of grey are in use; the British one is taken as the same colour.
std::optional<uint8_t> ColorNumber(std::string_view name, uint8_t count) {
  for (uint8_t i = 0; i < count; ++i) {
    const std::string_view known = ColorNames[i];
    if (SameAsciiLetters(name, known)) return i;
    if (known.ends_with("Gray")) {
      std::string grey(known);
      grey[grey.size() - 2] = 'e';
      if (SameAsciiLetters(name, grey)) return i;
    }
  }
  return std::nullopt;
}

// The position of " on " in any letter case, or npos.
size_t FindOn(std::string_view text) {
  for (size_t i = 0; i + OnWord.size() <= text.size(); ++i) {
    if (SameAsciiLetters(text.substr(i, OnWord.size()), OnWord)) return i;
  }
  return std::string_view::npos;
}

// A colour's words: the foreground, the background (Black when none is named) and the blink
// bit; nothing when what follows a comma is not "blink".
struct ColorWords {
  std::string_view foreground, background;
  uint8_t blink;
};

std::optional<ColorWords> SplitColor(std::string_view text) {
  uint8_t blink = 0;
  if (const size_t comma = text.rfind(','); comma != std::string_view::npos) {
    if (!SameAsciiLetters(TrimBlanks(text.substr(comma + 1)), BlinkWord)) return std::nullopt;
    blink = BlinkBit;
    text = TrimBlanks(text.substr(0, comma));
  }
  ColorWords words{text, "Black", blink};
  if (const size_t on = FindOn(text); on != std::string_view::npos) {
    words.foreground = TrimBlanks(text.substr(0, on));
    words.background = TrimBlanks(text.substr(on + OnWord.size()));
  }
  return words;
}

}  // namespace

std::string ColorText(uint8_t color) {
  std::string text(ColorNames[color & 0x0F]);
  text += OnWord;
  text += ColorNames[(color >> 4) & 0x07];
  if (color & BlinkBit) {
    text += ", ";
    text += BlinkWord;
  }
  return text;
}

std::optional<uint8_t> ParseColor(std::string_view text) {
  text = TrimBlanks(text);
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc() && end == text.data() + text.size()) {
    if (number > 255) return std::nullopt;
    return static_cast<uint8_t>(number);
  }
  const auto words = SplitColor(text);
  if (!words) return std::nullopt;
  const auto fore = ColorNumber(words->foreground, 16);
  const auto back = ColorNumber(words->background, 8);
  if (!fore || !back) return std::nullopt;
  return static_cast<uint8_t>(*fore | *back << 4 | words->blink);
}

bool NamesABrightBackground(std::string_view text) {
  const auto words = SplitColor(TrimBlanks(text));
  if (!words || !ColorNumber(words->foreground, 16)) return false;
  const auto back = ColorNumber(words->background, 16);
  return back && *back >= 8;
}

std::string ColorNameList(size_t count) {
  std::string list;
  for (size_t i = 0; i < count && i < ColorNames.size(); ++i) {
    if (!list.empty()) list += ", ";
    list += ColorNames[i];
  }
  return list;
}

}  // namespace settings
