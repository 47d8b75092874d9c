#include "platform/textkit/console_keys_windows.h"

#include <windows.h>

#include "platform/cp437/codepage.h"
#include "platform/textkit/bios_keys.h"

namespace textkit {
namespace {

// The console's codes of the keys the BIOS gives scan codes for.
int KeyIdOf(uint16_t virtualKey) {
  switch (virtualKey) {
    case VK_UP: return Up;
    case VK_DOWN: return Down;
    case VK_RIGHT: return Right;
    case VK_LEFT: return Left;
    case VK_HOME: return Home;
    case VK_END: return End;
    case VK_INSERT: return Ins;
    case VK_DELETE: return Del;
    case VK_PRIOR: return PgUp;
    case VK_NEXT: return PgDn;
    default:
      if (virtualKey >= VK_F1 && virtualKey <= VK_F12) return F1 + (virtualKey - VK_F1);
      return -1;
  }
}

bool IsModifierOnly(uint16_t virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU: return true;
    default: return false;
  }
}

char16_t ControlCharOf(uint16_t virtualKey) {
  switch (virtualKey) {
    case VK_ESCAPE: return 0x1B;
    case VK_RETURN: return 0x0D;
    case VK_BACK: return 0x08;
    case VK_TAB: return 0x09;
    default: return 0;
  }
}

int Modifiers(uint32_t state) {
  int mods = 0;
  if (state & SHIFT_PRESSED) mods |= ModShift;
  if (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) mods |= ModAlt;
  if (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) mods |= ModCtrl;
  return mods;
}

}  // namespace

std::optional<Key> ConsoleKey(const ConsoleKeyPress& press) {
  if (IsModifierOnly(press.virtualKey)) return std::nullopt;
  const int mods = Modifiers(press.controlState);
  // Ctrl-Break, and Ctrl-C, which arrives as a key since the console makes no signal of it.
  if (press.virtualKey == VK_CANCEL || press.unit == 0x03) return CtrlBreak;
  if (const int id = KeyIdOf(press.virtualKey); id >= 0) return Scan(id, mods);
  // The keys of control characters: wine's console reports ESC without its character.
  char16_t unit = press.unit;
  if (unit == 0) unit = ControlCharOf(press.virtualKey);
  if (unit == 0) return std::nullopt;
  if (unit == u'\t' && (mods & ModShift)) return Extended(scan::ShiftTab);
  // Alt without Ctrl: Alt with the key. Ctrl and Alt together are AltGr on many keyboards,
  // which types the character it gives.
  if ((mods & ModAlt) && !(mods & ModCtrl)) {
    if (unit < 0x80) return AltKey(static_cast<uint8_t>(unit));
    return Extended(scan::NoMeaning);
  }
  // Ctrl-Backspace gives DEL, which the terminal's decoder makes Backspace too.
  if (unit == 0x7F) return Char(0x08);
  if (unit < 0x20) return Char(static_cast<uint8_t>(unit));
  // A character beyond the 16 bits arrives as two halves: one key that means nothing.
  if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
  if (const auto byte = cp437::FromUnicode(unit)) return Char(*byte);
  return Extended(scan::NoMeaning);
}

}  // namespace textkit
