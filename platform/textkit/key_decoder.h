// Turns the bytes a terminal sends for key presses into PC keys, as the BIOS keyboard buffer
// holds them: a character, or 0 with a scan code. Fed the same bytes in any split it gives
// the same keys. Bytes that more bytes could still complete (ESC, an unfinished sequence or
// UTF-8 character) are held; when none follow within EscapeWaitMs the caller calls Timeout()
// and a lone ESC becomes the ESC key. ESC followed at once by a letter or digit is Alt with
// that key (its BIOS scan code), as a terminal sends Alt+key.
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
  Key TakeKey();

 private:
  enum class State { Ground, Escape, Csi, CsiLinux, Ss3, Utf8 };

  void Ground(uint8_t byte);
  void Escape(uint8_t byte);
  void Sequence(uint8_t byte);
  void Utf8(uint8_t byte);
  void FinishCsi(uint8_t final);
  void FinishSs3(uint8_t final);
  void Abort(uint8_t byte);
  void Emit(Key key) { keys_.push_back(key); }

  State state_ = State::Ground;
  std::string params_;  // parameter and intermediate bytes of the sequence being read
  bool overlong_ = false;
  std::string utf8_;
  std::deque<Key> keys_;
};

// True for every key the decoder can give: a character, Ctrl-Break, or 0 with one of the
// scan codes of its tables.
bool IsDecodedKey(Key key);

}  // namespace textkit
