// Small helpers for the words of the command line's values: ASCII letters without regard to
// case ("yellow" is "Yellow"), and blanks around a value left out (the entry field strips an
// answer with the same).
#pragma once

#include <string_view>

namespace settings {

inline bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Without the blanks (and, in a file, tabs and a line's CR) around it.
inline std::string_view TrimBlanks(std::string_view text, std::string_view blanks = " ") {
  const size_t begin = text.find_first_not_of(blanks);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

}  // namespace settings
