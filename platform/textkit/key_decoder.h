// Turns the bytes a terminal sends for key presses into PC keys, as the BIOS keyboard buffer
// holds them: a character, or 0 with a scan code. Fed the same bytes in any split it gives
// the same keys. Bytes that more bytes could still complete (ESC, an unfinished sequence or
// UTF-8 character) are held; when none follow within EscapeWaitMs the caller calls Timeout()
// and a lone ESC becomes the ESC key. ESC followed at once by a letter or digit is Alt with
// that key (its BIOS scan code), as a terminal sends Alt+key.
//
// What a terminal sends that is no key is consumed whole and silently: control strings (OSC,
// DCS, SOS, PM, APC) up to their ST or BEL, mouse reports (X10, SGR, urxvt), focus reports,
// replies to queries, and bracketed-paste markers (the text between them arrives as typed).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/textkit/text_kit.h"

namespace textkit {

// How long a lone ESC waits for the rest of a sequence. Terminals send a whole sequence in
// one write, so tens of milliseconds tell it from a typed ESC without a noticeable delay.
inline constexpr int EscapeWaitMs = 50;

class KeyDecoder {
 public:
  void Feed(std::string_view bytes);
  void Feed(uint8_t byte);

  // True while bytes are held that more bytes could complete.
  bool Waiting() const { return state_ != State::Ground; }
  // No byte came within the wait: settle what is held.
  void Timeout();

  bool HasKey() const { return !keys_.empty(); }
  // The key TakeKey gives next, left there; only while HasKey.
  Key NextKey() const { return keys_.front(); }
  Key TakeKey();

 private:
  enum class State {
    Ground,
    Escape,
    Csi,
    CsiLinux,
    Ss3,
    Utf8,
    ControlString,
    ControlStringEscape,
    MouseX10
  };

  void Ground(uint8_t byte);
  void Escape(uint8_t byte);
  void Sequence(uint8_t byte);
  void Utf8(uint8_t byte);
  void ControlString(uint8_t byte);
  void MouseX10(uint8_t byte);
  void FinishCsi(uint8_t final);
  void FinishSs3(uint8_t final);
  void Abort(uint8_t byte);
  void Emit(Key key) { keys_.push_back(key); }

  State state_ = State::Ground;
  std::string params_;  // parameter and intermediate bytes of the sequence being read
  bool overlong_ = false;
  uint8_t introducer_ = 0;   // the byte after ESC that opened the control string
  bool stringBody_ = false;  // the control string has had bytes of its own
  int mouseBytesLeft_ = 0;
  std::string utf8_;
  std::deque<Key> keys_;
};

}  // namespace textkit
