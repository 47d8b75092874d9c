// Small helpers for the words of the command line's values: ASCII letters without regard to
// case ("yellow" is "Yellow", cp437::SameAsciiLetters), and blanks around a value left out (the
// entry field strips an answer with the same).
#pragma once

#include <string_view>

#include "platform/cp437/codepage.h"

namespace settings {

using cp437::SameAsciiLetters;

// Without the blanks (and, in a file, tabs and a line's CR) around it.
inline std::string_view TrimBlanks(std::string_view text, std::string_view blanks = " ") {
  const size_t begin = text.find_first_not_of(blanks);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

}  // namespace settings
