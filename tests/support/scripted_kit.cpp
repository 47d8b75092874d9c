#include "tests/support/scripted_kit.h"

#include <algorithm>

namespace testsupport {

ScriptedKit::ScriptedKit() { Clear(7); }

void ScriptedKit::Type(Key key) { script_.push_back({key, -1}); }

void ScriptedKit::Type(std::string_view chars) {
  for (char c : chars) Type(textkit::Char(static_cast<uint8_t>(c)));
}

void ScriptedKit::TypeAfter(int64_t delayMs, Key key) { script_.push_back({key, delayMs}); }

void ScriptedKit::Paste(std::string_view chars) {
  for (char c : chars) TypeAfter(0, textkit::Char(static_cast<uint8_t>(c)));
}

size_t ScriptedKit::CountTones(int hz) const {
  return static_cast<size_t>(
      std::count_if(tones_.begin(), tones_.end(), [hz](const ToneEvent& t) { return t.hz == hz; }));
}

std::string ScriptedKit::TextAt(int row, int col, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(At(row, col + i).ch);
  return text;
}

Key ScriptedKit::NextKey() {
  if (script_.empty()) throw ScriptExhausted("the program waited for a key after the script ended");
  const Pending next = script_.front();
  script_.pop_front();
  if (next.arrivalDelayMs >= 0) {
    // The program waits until the key is typed.
    nowMs_ = std::max(nowMs_, lastReadMs_ + static_cast<uint64_t>(next.arrivalDelayMs));
  }
  lastReadMs_ = nowMs_;
  if (onKey) onKey(keysRead_);
  ++keysRead_;
  return next.key;
}

bool ScriptedKit::KeyWaiting() { return KeyWithin(0); }

bool ScriptedKit::KeyWithin(int ms) {
  if (script_.empty()) return false;
  const Pending& next = script_.front();
  return next.arrivalDelayMs >= 0 && lastReadMs_ + static_cast<uint64_t>(next.arrivalDelayMs) <=
                                         nowMs_ + static_cast<uint64_t>(std::max(ms, 0));
}

void ScriptedKit::Sound(Tone tone) {
  tones_.push_back({nowMs_, tone.hz, tone.ms});
  nowMs_ += static_cast<uint64_t>(std::max(tone.ms, 0));
  if (onTime) onTime(*this);
}

void ScriptedKit::Delay(int ms) {
  nowMs_ += static_cast<uint64_t>(std::max(ms, 0));
  if (onTime) onTime(*this);
}

}  // namespace testsupport
