// The text kit for tests: keys from a script, a virtual clock that delays advance without
// sleeping, a log of the tones, and the screen readable cell by cell.
//
// A scripted key normally arrives when the program waits for one (ReadKey); a key given an
// arrival delay is "typed" that many milliseconds of virtual time after the previous key was
// read, so that it can be waiting while a message runs. A run whose keys run out ends at once
// with ScriptExhausted; it never hangs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/textkit/text_kit.h"

namespace testsupport {

using textkit::Key;
using textkit::Tone;

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ToneEvent {
  uint64_t atMs;
  int hz;
  int ms;
  friend bool operator==(const ToneEvent&, const ToneEvent&) = default;
};

class ScriptedKit : public textkit::TextKit {
 public:
  ScriptedKit();

  // Adds keys to the end of the script.
  void Type(Key key);
  void Type(std::string_view chars);  // each byte a character key ('\r' is Enter)
  void TypeAfter(int64_t delayMs, Key key);
  // Keys that arrive all at once, as a paste does: each is already waiting while the program
  // works on the one before.
  void Paste(std::string_view chars);
  size_t KeysLeft() const { return script_.size(); }

  void SetMonochrome(bool mono) { monochrome_ = mono; }

  uint64_t NowMs() const { return nowMs_; }
  const std::vector<ToneEvent>& Tones() const { return tones_; }
  size_t CountTones(int hz) const;

  // The screen as bytes and attributes.
  std::string TextAt(int row, int col, int length) const;
  std::string RowText(int row) const { return TextAt(row, 1, textkit::ScreenCols); }
  uint8_t AttrAt(int row, int col) const { return At(row, col).attr; }

  // Called after every delay and tone, so a test can look at the screen while a message runs.
  std::function<void(const ScriptedKit&)> onTime;
  // Called before a key is handed to the program, with the number of keys read before it, so
  // a test can change the world while a question waits.
  std::function<void(size_t keysRead)> onKey;

  // How often a signal hold was taken; a test can check it is released again.
  int SignalHoldDepth() const { return holdDepth_; }

  bool KeyWaiting() override;
  // Whether the next key arrives within ms; the wait itself takes no virtual time.
  bool KeyWithin(int ms) override;
  void Sound(Tone tone) override;
  void Delay(int ms) override;
  bool Monochrome() const override { return monochrome_; }
  void HoldSignals(bool hold) override { holdDepth_ += hold ? 1 : -1; }
  void End() override {}

 protected:
  Key NextKey() override;

 private:
  struct Pending {
    Key key;
    int64_t arrivalDelayMs;
  };
  std::deque<Pending> script_;
  uint64_t nowMs_ = 0;
  uint64_t lastReadMs_ = 0;
  size_t keysRead_ = 0;
  std::vector<ToneEvent> tones_;
  bool monochrome_ = false;
  int holdDepth_ = 0;
};

}  // namespace testsupport
