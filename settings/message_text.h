// What a message quotes of the user's input (a line of a file to apply, a name, an argument)
// goes to a terminal: it must not carry control bytes that the terminal would obey (a file
// given by mistake, an executable, would otherwise reset or garble it), nor run for pages.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The text with every control character (C0, DEL, C1) and every byte that is no UTF-8 shown
// as \xNN, cut after MessageTextLength characters with "...".
std::string MessageText(std::string_view text);

inline constexpr size_t MessageTextLength = 60;

}  // namespace shell
