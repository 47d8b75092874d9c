// The text kit on a real terminal (POSIX): raw mode, the cell buffer presented with only the
// changed cells, CP437 glyphs, PC colours, keys decoded from the terminal's sequences, the
// bell for tones, real delays, and the terminal put back on every way out.
#pragma once

#include <memory>
#include <string>

#include "platform/textkit/text_kit.h"

namespace textkit {

// Takes the terminal on standard input and output. Null, with a one-line reason in error,
// when they are not a terminal or the terminal is smaller than 80 x 25.
std::unique_ptr<TextKit> StartTerminal(std::string& error);

}  // namespace textkit
