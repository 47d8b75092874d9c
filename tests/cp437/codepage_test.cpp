/*
 * Checks the translation between the bytes of code page 437 and Unicode in both directions, and
 * the two ways of treating upper and lower case. Selected bytes are compared with fixed glyphs;
 * loops over all 256 then hold the functions against each other, so that GlyphUtf8 read by
 * DecodeUtf8 must agree with Glyph, and FromUnicode must lead back to the byte. Whole strings go
 * through ToUtf8 and FromUtf8 in the same way. The tests share nothing but a formatter for failure
 * messages and can run in any order.
 */
#include "platform/cp437/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Two digits are the minimum, not the limit: 7 gives 07h and 20ACh keeps its four digits. Eight
// digits, the h and the closing NUL still fit the 16 characters.
std::string Hex(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02Xh", value);
  return text;
}

TEST(Cp437Glyphs, BytesShowAsThePcDrawsThem) {
  const struct {
    uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x0D, U'\u266A'}, {0x1B, U'\u2190'}, {0x20, U' '},
      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x82, U'\u00E9'},
      {0x9A, U'\u00DC'}, {0xA5, U'\u00D1'}, {0xB0, U'\u2591'}, {0xB2, U'\u2593'}, {0xB3, U'\u2502'},
      {0xB8, U'\u2555'}, {0xBE, U'\u255B'}, {0xCD, U'\u2550'}, {0xD4, U'\u2558'}, {0xD5, U'\u2552'},
      {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437::Glyph(c.byte), c.glyph) << Hex(c.byte);
}

// Whatever a record or a file name holds, its glyph is one printable character: no C0 or C1
// control and no DEL can reach the terminal through the table.
TEST(Cp437Glyphs, EveryGlyphIsOnePrintableCharacter) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string_view utf8 = cp437::GlyphUtf8(static_cast<uint8_t>(byte));
    char32_t ch = 0;
    // A length equal to the whole text means one character with nothing behind it. An empty glyph
    // fails too, since decoding nothing gives -1 and not 0.
    ASSERT_EQ(cp437::DecodeUtf8(utf8, ch), static_cast<int>(utf8.size())) << Hex(byte);
    EXPECT_EQ(ch, cp437::Glyph(static_cast<uint8_t>(byte))) << Hex(byte);
    EXPECT_TRUE(ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch <= 0x9F)) << Hex(byte);
  }
}

// Typing a glyph gives its byte back: a glyph that stood twice in the table would give the
// wrong one. The pictures of the control bytes are never turned into control bytes.
TEST(Cp437FromUnicode, GivesBackEachPrintableByteAndNoControlByte) {
  for (int byte = 0; byte < 256; ++byte) {
    const auto back = cp437::FromUnicode(cp437::Glyph(static_cast<uint8_t>(byte)));
    // 7Fh is left out although it has a picture: U+2302 must not turn into DEL when typed.
    const bool printable = (byte >= 0x20 && byte <= 0x7E) || byte >= 0x80;
    if (printable) {
      ASSERT_TRUE(back.has_value()) << Hex(byte);
      EXPECT_EQ(*back, byte) << Hex(byte);
    } else if (byte == 0x00) {
      // 00h and 20h share the blank, and the way back has to choose 20h, or typing a space would
      // enter a NUL.
      EXPECT_EQ(back, uint8_t{0x20}) << "00h is drawn as a blank";
    } else {
      EXPECT_FALSE(back.has_value()) << Hex(byte) << " gave " << Hex(back.value_or(0));
    }
  }
  // The last four are look-alikes: E1h is drawn as U+00DF, but beta, U+03B2, leads to E1h as well.
  // Such a character does not come back from its byte, so these pairs hold in one direction only.
  const struct {
    char32_t ch;
    std::optional<uint8_t> byte;
  } cases[] = {
      {U'\0', std::nullopt},     {U'\t', std::nullopt},
      {U'\x1B', std::nullopt},   {U'\x7F', std::nullopt},
      {U'\u0085', std::nullopt}, {U'\u009B', std::nullopt},
      {U'\u20AC', std::nullopt}, {U'\U0001F600', std::nullopt},
      {U'\u03B2', 0xE1},         {U'\u03BC', 0xE6},
      {U'\u2126', 0xEA},         {U'\u2208', 0xEE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437::FromUnicode(c.ch), c.byte) << "U+" << Hex(static_cast<int>(c.ch));
  }
}

// An accented letter whose capital the code page has gets that capital, 82h to 90h; one without
// falls back to the bare letter, so 83h, 85h and A0h all become A. The result can't be turned
// back. The characters ` and { stand directly before a and after z and guard the ends of that
// range.
TEST(Cp437UpperCase, FollowsTheCountryTable) {
  const struct {
    uint8_t byte, upper;
  } cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'`', '`'},   {'{', '{'},   {'1', '1'},
      {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92},
      {0x94, 0x99}, {0xA4, 0xA5}, {0x83, 'A'},  {0x85, 'A'},  {0xA0, 'A'},  {0x8A, 'E'},
      {0xA1, 'I'},  {0x95, 'O'},  {0xA3, 'U'},  {0x98, 'Y'},  {0x9A, 0x9A}, {0xE1, 0xE1},
      {0xB0, 0xB0}, {0xFF, 0xFF},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437::UpperCase(c.byte), c.upper) << Hex(c.byte);
  // A capital stays what it is: upper-casing twice changes nothing.
  for (int byte = 0; byte < 256; ++byte) {
    const uint8_t once = cp437::UpperCase(static_cast<uint8_t>(byte));
    EXPECT_EQ(cp437::UpperCase(once), once) << Hex(byte);
  }
}

// The result is the length of the character, -1 when the bytes so far are a valid start but more
// are needed, and 0 when no further byte could make them valid. F4 90 80 80 would be 110000h, one
// past the last code point. In the cut off case the literal is split because A is a hex digit and
// would otherwise join the escape before it.
TEST(Cp437Utf8, DecodesWellFormedCharactersOnly) {
  const struct {
    std::string bytes;
    int length;
    char32_t ch;
  } cases[] = {
      {"A", 1, U'A'},
      {"\xc3\xa9", 2, U'\u00E9'},
      {"\xe2\x95\x92", 3, U'\u2552'},
      {"\xf0\x9f\x98\x80", 4, U'\U0001F600'},
      {"", -1, 0},
      {"\xe2\x95", -1, 0},         // more to come
      {"\x80", 0, 0},              // a continuation byte alone
      {"\xc0\x80", 0, 0},          // overlong NUL
      {"\xe0\x80\x80", 0, 0},      // overlong
      {"\xed\xa0\x80", 0, 0},      // surrogate
      {"\xf4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xc3"
       "A",
       0, 0},  // cut off
  };
  for (const auto& c : cases) {
    char32_t ch = 0;
    EXPECT_EQ(cp437::DecodeUtf8(c.bytes, ch), c.length) << c.bytes.size() << " bytes";
    // On failure the table's 0 is a filler; what ch holds then is not tested.
    if (c.length > 0) {
      EXPECT_EQ(ch, c.ch);
    }
  }
}

TEST(Cp437Utf8, TextRoundTripsAndRefusesWhatTheCodePageLacks) {
  std::string bytes;
  // All bytes from 20h to FFh but 7Fh, 223 in number. The control bytes have to stay out: their
  // pictures are refused on the way back and the whole text with them.
  for (int byte = 0x20; byte < 0x100; ++byte) {
    if (byte != 0x7F) bytes += static_cast<char>(byte);
  }
  std::string back;
  ASSERT_TRUE(cp437::FromUtf8(cp437::ToUtf8(bytes), back));
  EXPECT_EQ(back, bytes);
  EXPECT_TRUE(cp437::FromUtf8("C:\\BBS\\\xc3\x89T\xc3\x89", back));
  // The two UTF-8 bytes of each capital e acute become the single byte 90h. The 223 bytes still in
  // the string from before must be gone, so the result replaces the old content.
  EXPECT_EQ(back, "C:\\BBS\\\x90T\x90");
  EXPECT_FALSE(cp437::FromUtf8("price \xe2\x82\xac", back));
  // A character cut off at the end of the text is a failure here, not a request for more bytes.
  EXPECT_FALSE(cp437::FromUtf8("bad \xc3", back));
  EXPECT_FALSE(cp437::FromUtf8("tab\there", back));
}

// Narrower than cp437::UpperCase, which takes 82h to 90h: here these two bytes stay different,
// because nothing beyond the 26 ASCII letters is folded.
TEST(Cp437SameAsciiLetters, OnlyTheCaseOfAToZIsLeftOut) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
    const char* why;
  };
  const Case cases[] = {
      {"yellow", "Yellow", true, "a colour name typed in small letters"},
      {"DISC.BIN", "disc.bin", true, "a CUE sheet's file in another case"},
      {"README.TXT", "README.TX", false, "one shorter"},
      {"@", "`", false, "40h and 60h differ by the case bit but are no letters"},
      {"[", "{", false, "nor are 5Bh and 7Bh"},
      {"\x82", "\x90", false, "DOS's upper case of e acute is not ASCII's"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437::SameAsciiLetters(c.a, c.b), c.same) << c.why;
  }
}

}  // namespace
