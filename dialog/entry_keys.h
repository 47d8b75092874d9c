// What a key does in the entry field: one table from keys to editing actions.
#pragma once

#include <cstdint>

#include "platform/textkit/text_kit.h"

namespace dialog {

enum class EntryKey : uint8_t {
  Character,  // a printable character, entered at the cursor
  Left,
  Right,
  WordLeft,
  WordRight,
  Home,
  End,
  Backspace,
  DeleteChar,
  DeleteToEnd,
  DeleteAll,
  ToggleInsert,
  Restore,    // the starting value back
  Accept,     // Enter
  LineFeed,   // Ctrl-J, accepts too
  Quit,       // ESC, Ctrl-Break
  Inert,      // a key the field knows and lets pass without effect
  NoMeaning,  // anything else: refused
};

// Printable: 20h-7Eh and 80h-FFh.
bool IsPrintable(uint8_t ch);
EntryKey ClassifyKey(textkit::Key key);

}  // namespace dialog
