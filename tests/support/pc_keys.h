// The keys a PC keyboard can put into the BIOS buffer, as far as a terminal can type them: a
// character, Ctrl-Break, or character 0 with the scan code of a key that has none (the
// names of text_kit.h, each with Shift, Ctrl or Alt where the PC has it). An oracle for the
// key decoder's tests and its fuzzer: whatever bytes come, every key decoded is one of these.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/textkit/text_kit.h"

namespace testsupport {

inline bool IsPcKey(textkit::Key key) {
  namespace s = textkit::scan;
  if (key.ch != 0 || key.IsBreak()) return true;
  const uint8_t code = key.scan;
  const auto inRun = [code](uint8_t first, int count) {
    return code >= first && code < first + count;
  };
  // F1 to F10, plain and with Shift, Ctrl and Alt; Alt with the letters and the digit row.
  if (inRun(s::F1, 10) || inRun(s::ShiftF1, 10) || inRun(s::CtrlF1, 10) || inRun(s::AltF1, 10) ||
      inRun(s::AltQ, 10) || inRun(s::AltA, 9) || inRun(s::AltZ, 7) ||
      inRun(s::Alt1, s::AltEquals - s::Alt1 + 1)) {
    return true;
  }
  for (uint8_t named :
       {s::F11,      s::F12,      s::ShiftF11, s::ShiftF12, s::CtrlF11,  s::CtrlF12,   s::AltF11,
        s::AltF12,   s::Home,     s::Up,       s::PgUp,     s::Left,     s::Right,     s::End,
        s::Down,     s::PgDn,     s::Ins,      s::Del,      s::CtrlLeft, s::CtrlRight, s::CtrlEnd,
        s::CtrlPgDn, s::CtrlHome, s::CtrlPgUp, s::CtrlUp,   s::CtrlDown, s::CtrlIns,   s::CtrlDel,
        s::AltHome,  s::AltUp,    s::AltPgUp,  s::AltLeft,  s::AltRight, s::AltEnd,    s::AltDown,
        s::AltPgDn,  s::AltIns,   s::AltDel,   s::ShiftTab, s::CtrlAt,   s::NoMeaning}) {
    if (code == named) return true;
  }
  return false;
}

}  // namespace testsupport
