// The BIOS keys of the keys without a character, and of Alt with a character: one table for
// every way a host delivers them (a terminal's sequences, the Windows console's key codes).
#pragma once

#include <cstdint>

#include "platform/textkit/text_kit.h"

namespace textkit {

enum KeyId { Up, Down, Right, Left, Home, End, Ins, Del, PgUp, PgDn, F1 };  // F1..F12 follow
inline constexpr int KeyCount = F1 + 12;

// Modifier bits as xterm counts them in "1 + bits": 1 Shift, 2 Alt, 4 Ctrl, 8 Meta.
inline constexpr int ModShift = 1, ModAlt = 2, ModCtrl = 4, ModMeta = 8;

// The key with those modifiers; Ctrl wins over Alt, Alt over Shift, as the BIOS has it.
Key Scan(int id, int mods);

// Alt with a letter or digit, as the BIOS gives it; Alt with anything else means nothing.
Key AltKey(uint8_t ch);

}  // namespace textkit
