/*
 * Turns keys without a character, and Alt with a character, into extended keys carrying a BIOS
 * scan code. Scan looks its code up by key and modifier in a table built at compile time; AltKey
 * works its code out from the character's place in a keyboard row.
 */
#include "platform/textkit/bios_keys.h"

#include <array>
#include <string_view>

#include "platform/cp437/codepage.h"

namespace textkit {
namespace {

// The scan codes the PC BIOS gives plain, with Shift, with Ctrl and with Alt.
struct ScanCodes {
  uint8_t plain, shift, ctrl, alt;
};

// The table from the BIOS names of text_kit.h.
constexpr std::array<ScanCodes, KeyCount> MakeScans() {
  namespace s = scan;
  std::array<ScanCodes, KeyCount> t{};
  t[Up] = {s::Up, s::Up, s::CtrlUp, s::AltUp};
  t[Down] = {s::Down, s::Down, s::CtrlDown, s::AltDown};
  t[Right] = {s::Right, s::Right, s::CtrlRight, s::AltRight};
  t[Left] = {s::Left, s::Left, s::CtrlLeft, s::AltLeft};
  t[Home] = {s::Home, s::Home, s::CtrlHome, s::AltHome};
  t[End] = {s::End, s::End, s::CtrlEnd, s::AltEnd};
  t[Ins] = {s::Ins, s::Ins, s::CtrlIns, s::AltIns};
  t[Del] = {s::Del, s::Del, s::CtrlDel, s::AltDel};
  t[PgUp] = {s::PgUp, s::PgUp, s::CtrlPgUp, s::AltPgUp};
  t[PgDn] = {s::PgDn, s::PgDn, s::CtrlPgDn, s::AltPgDn};
  for (uint8_t i = 0; i < 10; ++i) {
    // The index F1 is the KeyId, s::F1 the scan code; codes run on from F1 to F10 in each column.
    t[F1 + i] = {static_cast<uint8_t>(s::F1 + i), static_cast<uint8_t>(s::ShiftF1 + i),
                 static_cast<uint8_t>(s::CtrlF1 + i), static_cast<uint8_t>(s::AltF1 + i)};
  }
  t[F1 + 10] = {s::F11, s::ShiftF11, s::CtrlF11, s::AltF11};
  t[F1 + 11] = {s::F12, s::ShiftF12, s::CtrlF12, s::AltF12};
  return t;
}

constexpr std::array<ScanCodes, KeyCount> kScans = MakeScans();

}  // namespace

Key Scan(int id, int mods) {
  // The id must lie within 0 to KeyCount - 1, as nothing checks it here.
  const ScanCodes& s = kScans[static_cast<size_t>(id)];
  if (mods & ModCtrl) return Extended(s.ctrl);
  if (mods & (ModAlt | ModMeta)) return Extended(s.alt);
  if (mods & ModShift) return Extended(s.shift);
  return Extended(s.plain);
}

// Alt with a letter or digit, as the BIOS gives it; Alt with anything else means nothing.
Key AltKey(uint8_t ch) {
  static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr uint8_t kRowStart[] = {scan::AltQ, scan::AltA, scan::AltZ};
  // The rows hold capitals only: 'w' becomes 'W', found at 1 in the first row, which gives AltQ +
  // 1.
  ch = cp437::UpperCase(ch);
  for (size_t r = 0; r < 3; ++r) {
    const size_t at = kRows[r].find(static_cast<char>(ch));
    if (at != std::string_view::npos) return Extended(static_cast<uint8_t>(kRowStart[r] + at));
  }
  // '3' gives Alt1 + 2; '0' comes before '1' in ASCII, so it needs its own line.
  if (ch >= '1' && ch <= '9') return Extended(static_cast<uint8_t>(scan::Alt1 + ch - '1'));
  if (ch == '0') return Extended(scan::Alt0);
  if (ch == '-') return Extended(scan::AltMinus);
  if (ch == '=') return Extended(scan::AltEquals);
  return Extended(scan::NoMeaning);
}

}  // namespace textkit
