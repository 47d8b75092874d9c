// Key presses of the Windows console (ReadConsoleInputW's key events) as the BIOS keys the
// terminal's decoder gives for the same keys, so that the installers see no difference.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/textkit/text_kit.h"

namespace textkit {

struct ConsoleKeyPress {
  uint16_t virtualKey = 0;    // wVirtualKeyCode
  char16_t unit = 0;          // uChar.UnicodeChar: 0 for a key without a character
  uint32_t controlState = 0;  // dwControlKeyState
};

// The key, or none for what is no key of the PC's: a lone modifier (Shift, Ctrl, Alt, the
// locks, the Windows keys) or a key without a character that the BIOS does not know. A
// character code page 437 lacks is scan::NoMeaning, as from the terminal.
std::optional<Key> ConsoleKey(const ConsoleKeyPress& press);

}  // namespace textkit
