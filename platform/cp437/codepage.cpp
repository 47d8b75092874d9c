/*
 * Converts between code page 437 bytes and Unicode through one glyph table, and folds letter case
 * on the bytes. Outward, a byte indexes the table directly, and its UTF-8 form comes from strings
 * built once on first use. Inward, FromUtf8 takes one character at a time from DecodeUtf8 and
 * hands it to a function the caller may choose, by default FromUnicode, which searches the same
 * table. The tables never change after they are built, so the calls need no particular order.
 */
#include "platform/cp437/codepage.h"

#include <array>

namespace cp437 {
namespace {

// The PC's glyph for every byte. The control range shows the ROM font's pictures, as direct
// video writes do; 00h is drawn as a blank.
constexpr std::array<char32_t, 256> kGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// Upper-case map of DOS's country information for code page 437, bytes 80h-FFh. Letters
// without a capital of their own in the code page become the plain capital.
constexpr std::array<uint8_t, 128> kUpperHigh = {
    0x80, 0x9A, 0x90, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45, 0x45, 0x45, 0x49, 0x49, 0x49, 0x8E, 0x8F,
    0x90, 0x92, 0x92, 0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

// The value alone picks the shortest form. U+2554 takes three bytes: E0h | 2, 80h | 15h and 80h |
// 14h, which is E2 95 94. Surrogates are not checked for, so ch must already be a real character.
void AppendUtf8(char32_t ch, std::string& out) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

struct Utf8Glyphs {
  std::array<std::string, 256> text;
  Utf8Glyphs() {
    for (int i = 0; i < 256; ++i) AppendUtf8(kGlyphs[i], text[i]);
  }
};

// The strings are built on the first call and not changed afterwards, so a view into them stays
// good after the call that gave it.
const Utf8Glyphs& GlyphStrings() {
  static const Utf8Glyphs glyphs;
  return glyphs;
}

}  // namespace

char32_t Glyph(uint8_t byte) { return kGlyphs[byte]; }

std::string_view GlyphUtf8(uint8_t byte) { return GlyphStrings().text[byte]; }

std::optional<uint8_t> FromUnicode(char32_t ch) {
  // These codes are the same in ASCII, Unicode and the code page, so they need no search.
  if (ch >= 0x20 && ch <= 0x7E) return static_cast<uint8_t>(ch);
  // Starting at 80h keeps the pictures of the control bytes out: U+00A7 stands only at 15h in the
  // table, so it gives no byte.
  for (int i = 0x80; i < 0x100; ++i) {
    if (kGlyphs[i] == ch) return static_cast<uint8_t>(i);
  }
  // Characters that look the same as a glyph of the code page and are commonly typed for it.
  switch (ch) {
    // These matches do not survive a round trip: U+03B2 becomes E1h, which is shown again as
    // U+00DF.
    case U'\u03B2': return 0xE1;  // beta for the sharp s the PC font draws alike
    case U'\u03BC': return 0xE6;  // Greek mu for the micro sign
    case U'\u2126': return 0xEA;  // ohm sign for capital omega
    case U'\u2208': return 0xEE;  // element-of for small epsilon
    default: return std::nullopt;
  }
}

uint8_t UpperCase(uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<uint8_t>(byte - 'a' + 'A');
  // The map begins at 80h, so 81h reads entry 1 and becomes 9Ah, while 98h reads entry 18h and
  // becomes 59h, a plain 'Y'.
  if (byte >= 0x80) return kUpperHigh[byte - 0x80];
  return byte;
}

std::string UpperCaseText(std::string_view text) {
  std::string upper(text);
  // Each byte gives exactly one byte, so the length stays the same.
  for (char& c : upper) c = static_cast<char>(UpperCase(static_cast<uint8_t>(c)));
  return upper;
}

// The lead byte gives the length and the top bits, and each following byte adds six more: E2 95 94
// goes from 2 to 95h to 2554h. ch is written only on success.
int DecodeUtf8(std::string_view text, char32_t& ch) {
  if (text.empty()) return -1;
  // Unsigned, because where char is signed a byte from 80h up would be negative and pass for ASCII
  // below.
  const auto b0 = static_cast<uint8_t>(text[0]);
  int length;
  char32_t value;
  if (b0 < 0x80) {
    ch = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    value = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    value = b0 & 0x07;
  } else {
    // 80h-BFh can only continue a character, C0h and C1h could only begin overlong forms, and F5h
    // and above would lead past 10FFFFh.
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    // Bytes are judged in order, so a bad one counts before a missing one: E2 95 gives -1, but E2
    // 41 gives 0 although it is short as well.
    if (i >= static_cast<int>(text.size())) return -1;
    const auto b = static_cast<uint8_t>(text[i]);
    if ((b & 0xC0) != 0x80) return 0;
    value = (value << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not characters.
  if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
      (value >= 0xD800 && value <= 0xDFFF)) {
    // For example, E0 80 AF adds up to only 2Fh, ED A0 80 to D800h and F4 90 80 80 to 110000h.
    // Two-byte forms need no such test, since a lead of C2h or more already gives at least 80h.
    return 0;
  }
  ch = value;
  return length;
}

// out is cleared first, so utf8 must not be a view into it. After a false return it still holds
// the bytes converted before the failing character. Empty text succeeds with an empty result.
bool FromUtf8(std::string_view utf8, std::string& out, std::optional<uint8_t> (*byteOf)(char32_t)) {
  out.clear();
  while (!utf8.empty()) {
    char32_t ch = 0;
    const int length = DecodeUtf8(utf8, ch);
    // The whole text is at hand, so a character cut off at its end (-1) is as much a failure as a
    // malformed one (0).
    if (length <= 0) return false;
    const auto byte = byteOf(ch);
    if (!byte) return false;
    out += static_cast<char>(*byte);
    utf8.remove_prefix(static_cast<size_t>(length));
  }
  return true;
}

// Not every result converts back with FromUnicode: 00h comes out as a space and returns as 20h,
// and the picture of 01h has no byte there.
std::string ToUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) out += GlyphUtf8(static_cast<uint8_t>(c));
  return out;
}

bool SameAsciiLetters(std::string_view a, std::string_view b) {
  // Equal sizes let one index serve both texts in the loop below.
  if (a.size() != b.size()) return false;
  // Only A-Z are moved, so pairs such as '[' and '{', which also lie 20h apart, stay different.
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace cp437
