// What the entry field does to a text on Enter, for anyone who must take a text the same way:
// the blanks it strips and the whole numbers its number entry reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace settings {

// Without its leading and trailing blanks.
std::string StripBlanks(std::string_view text);

// A decimal whole number of 32 bits with an optional minus sign; blanks around it are
// allowed, nothing else is. The empty text, a lone '-' and a lone '.' are no number.
bool ParseWholeNumber(std::string_view text, int32_t& number);

}  // namespace settings
