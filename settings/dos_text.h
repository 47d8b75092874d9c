// DOS texts on the command line: each byte as the glyph the PC screen shows for it, in UTF-8
// (01h is ☺, a backslash stays a backslash), and such text read back into its bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace settings {

// The bytes as the screen shows them. 00h shows as a blank, like 20h.
std::string DosTextToUtf8(std::string_view bytes);

// The bytes of text written as DosTextToUtf8 writes it; the pictures of the control bytes
// give those bytes back, a blank gives 20h. Nothing when the text is no UTF-8 or holds a
// character that code page 437 has no glyph for.
std::optional<std::string> DosTextFromUtf8(std::string_view text);

}  // namespace settings
