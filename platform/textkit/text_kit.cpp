/*
 * Holds the screen as an array of cells that drawing changes and At reads; keys, tones and waiting
 * go through virtual calls to the derived kit. Positions are checked or clipped here before they
 * index the array. ReadKey and RefusalTone share one owed tone, so a burst of refused keys sounds
 * once.
 */
#include "platform/textkit/text_kit.h"

#include <algorithm>
#include <chrono>

namespace textkit {
namespace {
bool OnScreen(int row, int col) {
  return row >= 1 && row <= ScreenRows && col >= 1 && col <= ScreenCols;
}
}  // namespace

void TextKit::Put(int row, int col, uint8_t ch, uint8_t attr) {
  if (OnScreen(row, col)) cells_[row - 1][col - 1] = Cell{ch, attr};
}

void TextKit::Write(int row, int col, std::string_view text, uint8_t attr) {
  for (char c : text) Put(row, col++, static_cast<uint8_t>(c), attr);
}

Cell TextKit::At(int row, int col) const {
  return OnScreen(row, col) ? cells_[row - 1][col - 1] : Cell{};
}

void TextKit::Clear(uint8_t attr) {
  for (auto& row : cells_) std::fill(std::begin(row), std::end(row), Cell{' ', attr});
}

void TextKit::ScrollUp(int top, int left, int bottom, int right, int lines, uint8_t attr) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, ScreenRows);
  right = std::min(right, ScreenCols);
  if (top > bottom || left > right || lines <= 0) return;
  for (int row = top; row <= bottom; ++row) {
    const int from = row + lines;
    for (int col = left; col <= right; ++col) {
      cells_[row - 1][col - 1] = from <= bottom ? cells_[from - 1][col - 1] : Cell{' ', attr};
    }
  }
  RowsScrolledUp(top, bottom, lines);
}

bool TextKit::KeyWithin(int ms) {
  using std::chrono::steady_clock;
  // The deadline is fixed once, so input that yields no key cannot prolong the wait.
  const steady_clock::time_point deadline = steady_clock::now() + std::chrono::milliseconds(ms);
  while (!KeyWaiting()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
    if (left.count() <= 0) return false;
    WaitForInput(static_cast<int>(left.count()));
  }
  return true;
}

// The burst's tone sounds once the keys queued before have been worked through.
Key TextKit::ReadKey() {
  if (owedTone_ && !KeyWithin(BurstGapMs)) {
    const Tone tone = *owedTone_;
    owedTone_.reset();
    Sound(tone);
  }
  return NextKey();
}

void TextKit::RefusalTone(Tone tone) {
  if (KeyWithin(BurstGapMs)) {
    // A later refusal in the burst replaces the tone, so at most one is owed.
    owedTone_ = tone;
    return;
  }
  owedTone_.reset();
  Sound(tone);
}

void TextKit::SetCursor(int row, int col) {
  cursorRow_ = std::clamp(row, 1, ScreenRows);
  cursorCol_ = std::clamp(col, 1, ScreenCols);
}

}  // namespace textkit
