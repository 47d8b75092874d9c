/*
 * Strips blanks and reads whole numbers; number is written only on success.
 */
#include "settings/entry_text.h"

#include "settings/letters_and_blanks.h"

namespace settings {

std::string StripBlanks(std::string_view text) { return std::string(TrimBlanks(text)); }

bool ParseWholeNumber(std::string_view text, int32_t& number) {
  const std::string digits = StripBlanks(text);
  size_t at = 0;
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) ++at;
  if (at == digits.size()) return false;
  int64_t magnitude = 0;
  for (; at < digits.size(); ++at) {
    const char c = digits[at];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    // Tested after each digit, so a long text cannot overflow the 64 bits. 2147483648 passes
    // because -2147483648 is valid; without the minus, the INT32_MAX test refuses it.
    if (magnitude > 2147483648LL) return false;
  }
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > INT32_MAX) return false;
  number = static_cast<int32_t>(signedValue);
  return true;
}

}  // namespace settings
