#include "settings/dos_text.h"

#include "platform/cp437/codepage.h"

namespace settings {
namespace {

// The byte shown as ch. Printable characters and their look-alikes come from the code page;
// the control bytes are found by their pictures, so that a text shown goes back as it was.
std::optional<uint8_t> ByteOfGlyph(char32_t ch) {
  if (const auto byte = cp437::FromUnicode(ch)) return byte;
  for (int b = 1; b < 0x20; ++b) {
    if (cp437::Glyph(static_cast<uint8_t>(b)) == ch) return static_cast<uint8_t>(b);
  }
  if (cp437::Glyph(0x7F) == ch) return 0x7F;
  return std::nullopt;
}

}  // namespace

std::string DosTextToUtf8(std::string_view bytes) { return cp437::ToUtf8(bytes); }

std::optional<std::string> DosTextFromUtf8(std::string_view text) {
  std::string bytes;
  if (!cp437::FromUtf8(text, bytes, ByteOfGlyph)) return std::nullopt;
  return bytes;
}

}  // namespace settings
