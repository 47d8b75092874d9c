/*
 * Rewrites control characters and broken UTF-8 as visible escapes. Quoted and QuotedMiddle both
 * take their characters from TakeQuoted and count each piece it returns as one toward the limit;
 * JsonQuoted walks bytes and never cuts.
 */
#include "failure/quoting.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/cp437/codepage.h"

namespace failure {
namespace {

void AppendByte(std::string& out, uint8_t byte) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  out += hex;
}

bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

void AppendJsonEscape(std::string& out, uint8_t code) {
  char escape[7];
  std::snprintf(escape, sizeof escape, "\\u%04x", code);
  out += escape;
}

// The first character of text as the terminal may get it; takes it off text.
std::string TakeQuoted(std::string_view& text) {
  std::string out;
  char32_t ch = 0;
  const int length = cp437::DecodeUtf8(text, ch);
  // Only one byte is taken here, so the callers' loops always move on. U+009B, stored as C2 9B,
  // comes out as \xC2\x9B, since the 9B left behind is no UTF-8 by itself.
  if (length <= 0 || IsControl(ch)) {
    AppendByte(out, static_cast<uint8_t>(text.front()));
    text.remove_prefix(1);
    return out;
  }
  out = text.substr(0, static_cast<size_t>(length));
  text.remove_prefix(static_cast<size_t>(length));
  return out;
}

}  // namespace

std::string Quoted(std::string_view text, size_t limit) {
  std::string out;
  for (size_t shown = 0; !text.empty(); ++shown) {
    // Tested before the next character is taken, so a text of exactly limit characters gets no
    // dots.
    if (shown == limit) return out + "...";
    out += TakeQuoted(text);
  }
  return out;
}

std::string QuotedMiddle(std::string_view text, size_t limit) {
  std::vector<std::string> shown;
  while (!text.empty()) shown.push_back(TakeQuoted(text));
  const size_t head = limit / 2;
  const size_t tail = limit - head;
  std::string out;
  for (size_t i = 0; i < shown.size(); ++i) {
    // With limit 5 and 8 characters, head is 2 and tail 3: i jumps from 2 to 5, leaving characters
    // 0, 1, 5, 6 and 7.
    if (shown.size() > limit && i == head) {
      out += "...";
      i = shown.size() - tail;
    }
    out += shown[i];
  }
  return out;
}

std::string JsonQuoted(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  for (size_t at = 0; at < json.size(); ++at) {
    const auto byte = static_cast<uint8_t>(json[at]);
    const uint8_t next = at + 1 < json.size() ? static_cast<uint8_t>(json[at + 1]) : uint8_t{0};
    if (byte == 0x7F) {
      AppendJsonEscape(out, byte);
    } else if (byte == 0xC2 && next >= 0x80 && next < 0xA0) {
      // U+0080 to U+009F, the only characters whose UTF-8 begins C2 80 to C2 9F.
      AppendJsonEscape(out, next);
      ++at;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace failure
