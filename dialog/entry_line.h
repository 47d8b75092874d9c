// The text of an open entry: its characters, the cursor, and the first character the field
// shows, with the line-editing steps on them. The text never grows beyond maxLength.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dialog/entry_keys.h"

namespace dialog {

class EntryLine {
 public:
  explicit EntryLine(size_t maxLength) : maxLength_(maxLength) {}

  const std::string& Text() const { return text_; }
  size_t Cursor() const { return cursor_; }

  // Replaces the text, cut to the maximum length; the cursor at its end or its start.
  void SetText(const std::string& text, bool cursorAtEnd);

  void Left();
  void Right();
  void WordLeft();
  void WordRight();
  void Home() { cursor_ = 0; }
  void End() { cursor_ = text_.size(); }
  void Backspace();
  void DeleteChar();
  void DeleteToEnd() { text_.erase(cursor_); }
  void DeleteAll();

  // Carries out a cursor or deleting key; other keys change nothing.
  void Apply(EntryKey key);

  enum class Typed { Entered, Full, Ignored };
  // Enters ch at the cursor. Insert into a full text is Full (refused); overwriting after a
  // full text is Ignored.
  Typed Type(uint8_t ch, bool insert);

  // The first character to show in a field of columns columns, scrolled so that the cursor
  // stays in view.
  size_t FirstVisible(size_t columns);

 private:
  size_t maxLength_;
  std::string text_;
  size_t cursor_ = 0;
  size_t first_ = 0;
};

}  // namespace dialog
