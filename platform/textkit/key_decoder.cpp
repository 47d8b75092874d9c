#include "platform/textkit/key_decoder.h"

#include <array>
#include <vector>

#include "platform/cp437/codepage.h"
#include "platform/textkit/bios_keys.h"

namespace textkit {
namespace {

// VT220 "CSI n ~" numbers (rxvt: 7 and 8 are Home and End).
int VtKey(int n) {
  switch (n) {
    case 1:
    case 7: return Home;
    case 2: return Ins;
    case 3: return Del;
    case 4:
    case 8: return End;
    case 5: return PgUp;
    case 6: return PgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return F1 + n - 11;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return F1 + 5 + n - 17;
    case 23:
    case 24: return F1 + 10 + n - 23;
    default: return -1;
  }
}

// Final letters shared by CSI and SS3: cursor keys, Home, End and F1-F4.
int LetterKey(uint8_t final) {
  switch (final) {
    case 'A': return Up;
    case 'B': return Down;
    case 'C': return Right;
    case 'D': return Left;
    case 'H': return Home;
    case 'F': return End;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return F1 + final - 'P';
    default: return -1;
  }
}

// rxvt's lower-case arrows: Shift after CSI, Ctrl after SS3.
int RxvtArrow(uint8_t final) {
  switch (final) {
    case 'a': return Up;
    case 'b': return Down;
    case 'c': return Right;
    case 'd': return Left;
    default: return -1;
  }
}

// The keypad in application mode (SS3 p..y and friends) types its characters.
int KeypadChar(uint8_t final) {
  if (final >= 'p' && final <= 'y') return '0' + final - 'p';
  switch (final) {
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    case 'M': return 0x0D;
    default: return -1;
  }
}

// ESC with these opens a control string: OSC ], DCS P, SOS X, PM ^, APC _.
bool IsStringIntroducer(uint8_t b) {
  return b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_';
}

// What a control string may hold: the format effectors BS to CR, text and (in titles and
// the like) UTF-8. Any other control byte is no part of a reply: it breaks the string off
// and counts on its own, so that Ctrl-C is never lost inside one.
bool IsStringByte(uint8_t b) { return (b >= 0x08 && b <= 0x0D) || b >= 0x20; }

bool IsFinal(uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool IsParam(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediate(uint8_t b) { return b >= 0x20 && b <= 0x2F; }

// The numbers of a parameter string of digits and ';' only; false for anything else
// (private markers, sub-parameters, intermediates), which no key here uses.
bool PlainNumbers(const std::string& params, std::vector<int>& out) {
  out.assign(1, 0);
  for (char c : params) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (out.back() < 10000) out.back() = out.back() * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return true;
}

// xterm's "1 + bits" modifier parameter as bits; none when absent.
int Modifiers(const std::vector<int>& numbers, size_t index) {
  if (index >= numbers.size() || numbers[index] < 1) return 0;
  return numbers[index] - 1;
}

constexpr size_t MaxParams = 32;

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  for (char c : bytes) Feed(static_cast<uint8_t>(c));
}

void KeyDecoder::Feed(uint8_t byte) {
  switch (state_) {
    case State::Ground: Ground(byte); break;
    case State::Escape: Escape(byte); break;
    case State::Csi:
    case State::CsiLinux:
    case State::Ss3: Sequence(byte); break;
    case State::Utf8: Utf8(byte); break;
    case State::ControlString:
    case State::ControlStringEscape: ControlString(byte); break;
    case State::MouseX10: MouseX10(byte); break;
  }
}

Key KeyDecoder::TakeKey() {
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Ground(uint8_t byte) {
  switch (byte) {
    case 0x1B: state_ = State::Escape; return;
    case 0x03:  // Ctrl-C arrives as a byte (no signals from keys): the PC's Ctrl-Break
      Emit(CtrlBreak);
      return;
    case 0x7F:
    case 0x08: Emit(Char(0x08)); return;
    case 0x00:  // Ctrl-@
      Emit(Extended(scan::CtrlAt));
      return;
    default: break;
  }
  if (byte < 0x80) {
    Emit(Char(byte));
    return;
  }
  utf8_.clear();
  state_ = State::Utf8;
  Utf8(byte);
}

void KeyDecoder::Escape(uint8_t byte) {
  params_.clear();
  overlong_ = false;
  if (byte == '[') {
    state_ = State::Csi;
  } else if (IsStringIntroducer(byte)) {
    state_ = State::ControlString;
    introducer_ = byte;
    stringBody_ = false;
  } else if (byte == 'O') {
    state_ = State::Ss3;
  } else if (byte == 0x1B) {
    Emit(Char(0x1B));  // the first ESC was a key of its own; the second may start a sequence
  } else if (byte >= 0x20 && byte <= 0x7E) {
    state_ = State::Ground;
    Emit(AltKey(byte));
  } else {
    state_ = State::Ground;
    Emit(Char(0x1B));
    Ground(byte);
  }
}

// A byte inside CSI or SS3. Parameters and intermediates are collected up to a final byte;
// a control byte or a non-ASCII byte breaks the sequence off and counts on its own.
void KeyDecoder::Sequence(uint8_t byte) {
  if (byte == 0x1B) {
    state_ = State::Escape;
    return;
  }
  if (state_ == State::CsiLinux) {
    if (!IsFinal(byte)) return Abort(byte);
    state_ = State::Ground;
    if (byte >= 'A' && byte <= 'E') Emit(Scan(F1 + byte - 'A', 0));
    return;
  }
  if (IsParam(byte) || (state_ == State::Csi && IsIntermediate(byte))) {
    // rxvt ends Shift+key as "CSI n $": '$' is an intermediate byte by the standard's
    // grammar, but after plain digits it is the end of this key.
    std::vector<int> numbers;
    if (byte == '$' && !params_.empty() && PlainNumbers(params_, numbers)) {
      state_ = State::Ground;
      FinishCsi(byte);
      return;
    }
    if (params_.size() < MaxParams) {
      params_ += static_cast<char>(byte);
    } else {
      overlong_ = true;  // still read to its end, so that it is swallowed whole
    }
    return;
  }
  if (!IsFinal(byte)) return Abort(byte);
  if (state_ == State::Csi && byte == '[' && params_.empty()) {
    state_ = State::CsiLinux;  // Linux console F1-F5: CSI [ A..E
    return;
  }
  if (state_ == State::Csi && byte == 'M' && params_.empty()) {
    state_ = State::MouseX10;  // X10 mouse report: button, column and row as raw bytes
    mouseBytesLeft_ = 3;
    return;
  }
  const bool csi = state_ == State::Csi;
  state_ = State::Ground;
  if (overlong_) return;
  csi ? FinishCsi(byte) : FinishSs3(byte);
}

void KeyDecoder::Abort(uint8_t byte) {
  state_ = State::Ground;
  Ground(byte);
}

void KeyDecoder::FinishCsi(uint8_t final) {
  std::vector<int> numbers;
  if (!PlainNumbers(params_, numbers)) return;  // private or unknown: swallowed
  int id = -1;
  int mods = 0;
  if (final == 'Z') {
    Emit(Extended(scan::ShiftTab));
    return;
  }
  if ((id = LetterKey(final)) >= 0) {
    mods = Modifiers(numbers, 1);
  } else if ((id = RxvtArrow(final)) >= 0) {
    mods = ModShift;
  } else if (final == '~' || final == '^' || final == '$' || final == '@') {
    id = VtKey(numbers[0]);
    if (final == '~') mods = Modifiers(numbers, 1);
    if (final == '^') mods = ModCtrl;
    if (final == '$') mods = ModShift;
    if (final == '@') mods = ModCtrl | ModShift;
  }
  if (id >= 0) Emit(Scan(id, mods));
}

void KeyDecoder::FinishSs3(uint8_t final) {
  std::vector<int> numbers;
  if (!PlainNumbers(params_, numbers)) return;
  // Old xterms put the modifier straight after SS3 ("SS3 5 D").
  const int mods = Modifiers(numbers, numbers.size() - 1);
  int id = LetterKey(final);
  if (id >= 0) {
    Emit(Scan(id, mods));
  } else if ((id = RxvtArrow(final)) >= 0) {
    Emit(Scan(id, ModCtrl));
  } else if (const int ch = KeypadChar(final); ch >= 0) {
    Emit(Char(static_cast<uint8_t>(ch)));
  }
}

void KeyDecoder::Utf8(uint8_t byte) {
  utf8_ += static_cast<char>(byte);
  char32_t ch = 0;
  const int length = cp437::DecodeUtf8(utf8_, ch);
  if (length < 0) return;  // more bytes to come
  state_ = State::Ground;
  if (length > 0) {
    const auto cpByte = cp437::FromUnicode(ch);
    Emit(cpByte ? Char(*cpByte) : Extended(scan::NoMeaning));
    return;
  }
  // Not UTF-8: the bytes so far mean nothing, and a byte that broke off a started character
  // may begin something of its own.
  Emit(Extended(scan::NoMeaning));
  if (utf8_.size() > 1) Ground(byte);
}

// Inside a control string, up to ST (ESC \\) or BEL; nothing of it is kept.
void KeyDecoder::ControlString(uint8_t byte) {
  if (state_ == State::ControlStringEscape) {
    if (byte == '\\') {
      state_ = State::Ground;
      return;
    }
    // ESC with anything else cuts the string off and starts a sequence of its own.
    state_ = State::Escape;
    Escape(byte);
    return;
  }
  if (byte == 0x07) {
    state_ = State::Ground;
  } else if (byte == 0x1B) {
    state_ = State::ControlStringEscape;
  } else if (IsStringByte(byte)) {
    stringBody_ = true;
  } else {
    Abort(byte);
  }
}

// The three bytes of an X10 report are 20h and up; a control byte means it was no report.
void KeyDecoder::MouseX10(uint8_t byte) {
  if (byte < 0x20) return Abort(byte);
  if (--mouseBytesLeft_ == 0) state_ = State::Ground;
}

void KeyDecoder::Timeout() {
  const State was = state_;
  state_ = State::Ground;
  switch (was) {
    case State::Ground: break;
    case State::Escape: Emit(Char(0x1B)); break;
    case State::Csi:  // ESC [ or ESC O alone: Alt with that key
    case State::Ss3:
      if (params_.empty()) Emit(AltKey(was == State::Csi ? '[' : 'O'));
      break;
    case State::CsiLinux: break;
    case State::Utf8: Emit(Extended(scan::NoMeaning)); break;
    case State::ControlString:
      // A reply comes whole; ESC and the letter alone, with nothing after, was Alt with it.
      if (!stringBody_) Emit(AltKey(introducer_));
      break;
    case State::ControlStringEscape:
      Emit(Char(0x1B));  // a string cut off, then a lone ESC: the operator's key
      break;
    case State::MouseX10: break;
  }
}

}  // namespace textkit
