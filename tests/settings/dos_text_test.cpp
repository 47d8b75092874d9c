// DOS texts as their glyphs in UTF-8, and back.
#include "settings/dos_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DosText, EveryByteButNulGoesThereAndBack) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string bytes(1, static_cast<char>(byte));
    EXPECT_EQ(settings::DosTextFromUtf8(settings::DosTextToUtf8(bytes)), bytes) << byte;
  }
  // 00h shows as a blank, as on the screen, and a blank is read as 20h.
  EXPECT_EQ(settings::DosTextToUtf8(std::string(1, '\0')), " ");
}

TEST(DosText, Glyphs) {
  EXPECT_EQ(settings::DosTextToUtf8("C:\\BBS\\LIST.CMP"), "C:\\BBS\\LIST.CMP");
  EXPECT_EQ(settings::DosTextToUtf8("\x01\x7F\x82\xFF"), "☺⌂é\u00A0");
  EXPECT_EQ(settings::DosTextFromUtf8("☺C:\\Ä"),
            "\x01"
            "C:\\\x8E");
}

TEST(DosText, WhatCodePage437CannotShowIsRefused) {
  for (const char* text : {"snow ☃", "\t", "\x1B[31m", "\xC3", "\xFF\xFE"}) {
    EXPECT_FALSE(settings::DosTextFromUtf8(text).has_value()) << text;
  }
}

}  // namespace
