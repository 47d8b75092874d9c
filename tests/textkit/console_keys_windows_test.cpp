/*
 * Checks, row by row, how one Windows console key press becomes a BIOS-style key. A table pairs
 * each press (virtual key, character, modifier state) with the key ConsoleKey must return, and one
 * test walks it, comparing the two. The rows share no state, so their order carries no meaning and
 * a new case needs just a new row. PrintTo serves failed comparisons, making the keys readable in
 * the report.
 */
#include "platform/textkit/console_keys_windows.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace textkit {

// GoogleTest finds this by argument-dependent lookup, so it stands in textkit beside Key; in the
// unnamed namespace below it would not be found. The int casts print numbers even where a field
// has a character type. ch comes before std::hex and so is decimal: ch 130 with scan 15 gives "{ch
// 130, scan 0xf}".
void PrintTo(Key key, std::ostream* os) {
  *os << "{ch " << int(key.ch) << ", scan 0x" << std::hex << int(key.scan) << "}";
}

namespace {

struct Case {
  const char* why;
  ConsoleKeyPress press;
  // Empty means the press yields no key at all, unlike Extended(scan::NoMeaning), which is a key
  // that is delivered. Thus a surrogate pair gives one key: 0xD83D yields NoMeaning, 0xDE00
  // nothing. Sums count along runs of codes: Shift-F3 is ShiftF1 + 2, and Alt-X is AltZ + 1
  // because X lies next to Z on the keyboard.
  std::optional<Key> expected;
};

// Bits of the console's control key state, combined with |. These name the left-hand keys; rows
// that need the right-hand ones spell out RIGHT_CTRL_PRESSED or RIGHT_ALT_PRESSED.
constexpr DWORD kShift = SHIFT_PRESSED, kCtrl = LEFT_CTRL_PRESSED, kAlt = LEFT_ALT_PRESSED;

// Each row: a key press as the console reports it, and the BIOS key the terminal's decoder
// gives for the same key, so both hosts feed the dialog alike.
const Case kCases[] = {
    {"a letter types itself", {'A', u'a', 0}, Char('a')},
    {"with Shift, its capital", {'A', u'A', kShift}, Char('A')},
    {"Enter is CR, not LF", {VK_RETURN, u'\r', 0}, Char(0x0D)},
    {"Backspace", {VK_BACK, u'\b', 0}, Char(0x08)},
    {"Ctrl-Backspace gives DEL, Backspace as on the terminal", {VK_BACK, 0x7F, kCtrl}, Char(0x08)},
    {"ESC", {VK_ESCAPE, 0x1B, 0}, Char(0x1B)},
    {"ESC as wine's console reports it, without its character", {VK_ESCAPE, 0, 0}, Char(0x1B)},
    {"Enter without its character too", {VK_RETURN, 0, 0}, Char(0x0D)},
    {"Tab", {VK_TAB, u'\t', 0}, Char(0x09)},
    {"Shift-Tab has a scan code of its own", {VK_TAB, u'\t', kShift}, Extended(scan::ShiftTab)},
    {"Ctrl with a letter gives its control character", {'Y', 0x19, kCtrl}, Char(0x19)},
    {"Ctrl-C is the PC's Ctrl-Break", {'C', 0x03, kCtrl}, CtrlBreak},
    {"Ctrl-Break too", {VK_CANCEL, 0x03, kCtrl}, CtrlBreak},
    {"a CP437 letter is its byte", {0xDE, u'\u00e9', 0}, Char(0x82)},
    {"a box drawing character too", {0, u'\u2554', 0}, Char(0xC9)},
    {"a character CP437 lacks means nothing", {0, u'\u20ac', 0}, Extended(scan::NoMeaning)},
    {"the first half of a character beyond 16 bits means nothing",
     {0, 0xD83D, 0},
     Extended(scan::NoMeaning)},
    {"its second half is no key of its own", {0, 0xDE00, 0}, std::nullopt},
    {"Up", {VK_UP, 0, 0}, Extended(scan::Up)},
    {"Shift-Up is Up, as the BIOS gives the grey keys", {VK_UP, 0, kShift}, Extended(scan::Up)},
    {"Ctrl-Left", {VK_LEFT, 0, kCtrl}, Extended(scan::CtrlLeft)},
    {"Ctrl-Right", {VK_RIGHT, 0, RIGHT_CTRL_PRESSED}, Extended(scan::CtrlRight)},
    {"Alt-Down", {VK_DOWN, 0, kAlt}, Extended(scan::AltDown)},
    {"Home", {VK_HOME, 0, ENHANCED_KEY}, Extended(scan::Home)},
    {"End", {VK_END, 0, 0}, Extended(scan::End)},
    {"PgUp", {VK_PRIOR, 0, 0}, Extended(scan::PgUp)},
    {"Ctrl-PgDn", {VK_NEXT, 0, kCtrl}, Extended(scan::CtrlPgDn)},
    {"Ins", {VK_INSERT, 0, 0}, Extended(scan::Ins)},
    {"Del", {VK_DELETE, 0, 0}, Extended(scan::Del)},
    {"F1", {VK_F1, 0, 0}, Extended(scan::F1)},
    {"F10", {VK_F10, 0, 0}, Extended(scan::F10)},
    {"Shift-F3", {VK_F3, 0, kShift}, Extended(scan::ShiftF1 + 2)},
    {"Ctrl-F5", {VK_F5, 0, kCtrl}, Extended(scan::CtrlF1 + 4)},
    {"Alt-F10", {VK_F10, 0, kAlt}, Extended(scan::AltF1 + 9)},
    {"F11 has a code of its own", {VK_F11, 0, 0}, Extended(scan::F11)},
    {"Alt-F12", {VK_F12, 0, kAlt}, Extended(scan::AltF12)},
    {"Alt with a letter gives its key's code", {'X', u'x', kAlt}, Extended(scan::AltZ + 1)},
    {"Alt with a digit", {'3', u'3', kAlt}, Extended(scan::Alt1 + 2)},
    {"Alt with a sign the BIOS has no code for",
     {VK_OEM_COMMA, u',', kAlt},
     Extended(scan::NoMeaning)},
    {"AltGr (Ctrl and Alt) types its character", {'Q', u'@', kCtrl | RIGHT_ALT_PRESSED}, Char('@')},
    {"Shift alone is no key", {VK_SHIFT, 0, kShift}, std::nullopt},
    {"nor Ctrl", {VK_CONTROL, 0, kCtrl}, std::nullopt},
    {"nor Alt", {VK_MENU, 0, kAlt}, std::nullopt},
    {"nor Caps Lock", {VK_CAPITAL, 0, CAPSLOCK_ON}, std::nullopt},
    {"nor a Windows key", {VK_LWIN, 0, 0}, std::nullopt},
    {"a key without a character that the PC lacks is none", {VK_PAUSE, 0, 0}, std::nullopt},
};

TEST(ConsoleKeys, AreTheKeysTheTerminalDecoderGives) {
  for (const Case& c : kCases) {
    // EXPECT rather than ASSERT, so one wrong row does not hide those after it; why tells which
    // row failed.
    EXPECT_EQ(ConsoleKey(c.press), c.expected) << c.why;
  }
}

}  // namespace
}  // namespace textkit
