// Code page 437, the character set of the PC's text screen and of DOS file names.
//
// One table of the 256 glyphs, used both to show a byte on a Unicode terminal and to turn
// a typed or host-side Unicode character back into its byte, and the upper-case map that
// DOS's country information gives for this code page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp437 {

// The Unicode character the PC shows for a byte; 00h shows as a blank, 01h as ☺, 7Fh as ⌂.
char32_t Glyph(uint8_t byte);

// The glyph of a byte as UTF-8 (one to three bytes, never a control byte).
std::string_view GlyphUtf8(uint8_t byte);

// The byte for a Unicode character, for typed input and host file names: only the printable
// bytes 20h-7Eh and 80h-FFh are ever given back, so no control byte can come from text.
std::optional<uint8_t> FromUnicode(char32_t ch);

// Upper case as DOS's country information gives it for code page 437: a-z to A-Z, the
// accented letters with a capital of their own to that capital (81h to 9Ah, 84h to 8Eh ...),
// the others to the plain capital letter (83h to 'A'), everything else unchanged.
uint8_t UpperCase(uint8_t byte);
// Every byte of text so: a DOS name as DOS compares it, an answer as the entry field types it.
std::string UpperCaseText(std::string_view text);
// Whether two texts are the same but for the case of the letters A-Z: a word typed in any case
// ("yellow" for "Yellow"), a name the host or an image may keep in either. Every other byte
// compares as it is, so DOS's upper case of the accented letters stays out of it.
bool SameAsciiLetters(std::string_view a, std::string_view b);

// UTF-8 text to CP437 bytes, each character through byteOf; false when the text is no
// well-formed UTF-8 or byteOf has no byte for one of its characters. Host names and shown
// texts differ only in byteOf: which pictures of control bytes they take back.
bool FromUtf8(std::string_view utf8, std::string& out,
              std::optional<uint8_t> (*byteOf)(char32_t) = FromUnicode);

// CP437 bytes to UTF-8 through the glyph table.
std::string ToUtf8(std::string_view bytes);

// Decodes one UTF-8 character at the start of text. Returns its length (1-4) and sets ch,
// or 0 when the bytes are not a complete, well-formed character (-1 when they could still
// become one with more bytes).
int DecodeUtf8(std::string_view text, char32_t& ch);

}  // namespace cp437
