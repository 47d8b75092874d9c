#include "dialog/entry_keys.h"

#include <array>

namespace dialog {
namespace {

using textkit::Char;
using textkit::Extended;
namespace scan = textkit::scan;

struct KeyBinding {
  textkit::Key key;
  EntryKey action;
};

// Delete-to-end and delete-whole have two keys each: the ones DOS editors use (Ctrl-End,
// Ctrl-Y) and the ones today's terminals and shells use (Ctrl-K, Ctrl-U).
constexpr std::array kBindings = {
    KeyBinding{Char(0x0D), EntryKey::Accept},
    KeyBinding{Char(0x0A), EntryKey::LineFeed},
    KeyBinding{Char(0x1B), EntryKey::Quit},
    KeyBinding{textkit::CtrlBreak, EntryKey::Quit},
    KeyBinding{Char(0x08), EntryKey::Backspace},
    KeyBinding{Char(0x12), EntryKey::Restore},      // Ctrl-R
    KeyBinding{Char(0x0B), EntryKey::DeleteToEnd},  // Ctrl-K
    KeyBinding{Char(0x19), EntryKey::DeleteAll},    // Ctrl-Y
    KeyBinding{Char(0x15), EntryKey::DeleteAll},    // Ctrl-U
    KeyBinding{Extended(scan::Left), EntryKey::Left},
    KeyBinding{Extended(scan::Right), EntryKey::Right},
    KeyBinding{Extended(scan::CtrlLeft), EntryKey::WordLeft},
    KeyBinding{Extended(scan::CtrlRight), EntryKey::WordRight},
    KeyBinding{Extended(scan::Home), EntryKey::Home},
    KeyBinding{Extended(scan::End), EntryKey::End},
    KeyBinding{Extended(scan::Del), EntryKey::DeleteChar},
    KeyBinding{Extended(scan::CtrlEnd), EntryKey::DeleteToEnd},
    KeyBinding{Extended(scan::Ins), EntryKey::ToggleInsert},
    KeyBinding{Extended(scan::Up), EntryKey::Inert},
    KeyBinding{Extended(scan::Down), EntryKey::Inert},
    KeyBinding{Extended(scan::F1), EntryKey::Inert},
};

// A key with a character is known by its character, one without by its scan code, as the
// BIOS keyboard buffer tells them apart.
bool SameKey(textkit::Key a, textkit::Key b) {
  if (a.ch != 0 || b.ch != 0) return a.ch == b.ch;
  return a.scan == b.scan;
}

}  // namespace

bool IsPrintable(uint8_t ch) { return (ch >= 0x20 && ch <= 0x7E) || ch >= 0x80; }

EntryKey ClassifyKey(textkit::Key key) {
  for (const KeyBinding& binding : kBindings) {
    if (SameKey(binding.key, key)) return binding.action;
  }
  if (key.ch != 0 && IsPrintable(key.ch)) return EntryKey::Character;
  return EntryKey::NoMeaning;
}

}  // namespace dialog
