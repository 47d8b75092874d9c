/*
 * Walks the text one decoded character at a time, copying printable ones and escaping the rest,
 * until the text or the limit runs out.
 */
#include "failure/quoting.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp437/codepage.h"

namespace failure {
namespace {

void AppendByte(std::string& out, uint8_t byte) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  out += hex;
}

bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

}  // namespace

std::string Quoted(std::string_view text, size_t limit) {
  std::string out;
  for (size_t shown = 0; !text.empty(); ++shown) {
    // Tested only while text remains: with limit 2, "ab" stays whole and "abc" gives "ab...".
    if (shown == limit) return out + "...";
    char32_t ch = 0;
    const int length = cp437::DecodeUtf8(text, ch);
    if (length <= 0 || IsControl(ch)) {
      AppendByte(out, static_cast<uint8_t>(text.front()));
      // Drops one byte only: U+0085, bytes C2 85, becomes \xC2\x85 and counts twice.
      text.remove_prefix(1);
      continue;
    }
    out += text.substr(0, static_cast<size_t>(length));
    text.remove_prefix(static_cast<size_t>(length));
  }
  return out;
}

}  // namespace failure
