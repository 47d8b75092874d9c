#include "dialog/entry_line.h"

namespace dialog {
namespace {

// Words end at blanks and at the parts of a DOS path, so that Ctrl-Left and Ctrl-Right step
// through C:\BBS\FILES one directory at a time.
bool IsWordBreak(char ch) { return ch == ' ' || ch == '\\' || ch == '/' || ch == ':' || ch == '.'; }

}  // namespace

void EntryLine::SetText(const std::string& text, bool cursorAtEnd) {
  text_ = text.substr(0, maxLength_);
  cursor_ = cursorAtEnd ? text_.size() : 0;
  first_ = 0;
}

void EntryLine::Left() {
  if (cursor_ > 0) --cursor_;
}

void EntryLine::Right() {
  if (cursor_ < text_.size()) ++cursor_;
}

void EntryLine::WordLeft() {
  while (cursor_ > 0 && IsWordBreak(text_[cursor_ - 1])) --cursor_;
  while (cursor_ > 0 && !IsWordBreak(text_[cursor_ - 1])) --cursor_;
}

void EntryLine::WordRight() {
  while (cursor_ < text_.size() && !IsWordBreak(text_[cursor_])) ++cursor_;
  while (cursor_ < text_.size() && IsWordBreak(text_[cursor_])) ++cursor_;
}

void EntryLine::Backspace() {
  if (cursor_ == 0) return;
  --cursor_;
  text_.erase(cursor_, 1);
}

void EntryLine::DeleteChar() {
  if (cursor_ < text_.size()) text_.erase(cursor_, 1);
}

void EntryLine::DeleteAll() {
  text_.clear();
  cursor_ = 0;
}

void EntryLine::Apply(EntryKey key) {
  switch (key) {
    case EntryKey::Left: Left(); break;
    case EntryKey::Right: Right(); break;
    case EntryKey::WordLeft: WordLeft(); break;
    case EntryKey::WordRight: WordRight(); break;
    case EntryKey::Home: Home(); break;
    case EntryKey::End: End(); break;
    case EntryKey::Backspace: Backspace(); break;
    case EntryKey::DeleteChar: DeleteChar(); break;
    case EntryKey::DeleteToEnd: DeleteToEnd(); break;
    case EntryKey::DeleteAll: DeleteAll(); break;
    default: break;
  }
}

EntryLine::Typed EntryLine::Type(uint8_t ch, bool insert) {
  const char c = static_cast<char>(ch);
  if (!insert && cursor_ < text_.size()) {
    text_[cursor_++] = c;
    return Typed::Entered;
  }
  if (text_.size() >= maxLength_) return insert ? Typed::Full : Typed::Ignored;
  text_.insert(cursor_++, 1, c);
  return Typed::Entered;
}

size_t EntryLine::FirstVisible(size_t columns) {
  if (columns == 0) columns = 1;
  if (cursor_ < first_) first_ = cursor_;
  if (cursor_ >= first_ + columns) first_ = cursor_ - columns + 1;
  // After a deletion, no characters stay hidden on the left while blank columns (beyond the
  // cursor's one after the text) are left on the right.
  const size_t needed = text_.size() + 1;
  if (needed <= columns) {
    first_ = 0;
  } else if (first_ > needed - columns) {
    first_ = needed - columns;
  }
  return first_;
}

}  // namespace dialog
