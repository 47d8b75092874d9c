// The terminal's modes while the kit holds it: raw input (no echo, no line editing, no
// signals or flow control from keys, no CR/LF translation, so Enter is 0Dh and Ctrl-J 0Ah)
// and autowrap off (so row 25, column 80 can be written without scrolling). What was there
// before is saved and put back on every way out; RestoreTerminal is safe in a signal handler.
#pragma once

#include <string>
#include <string_view>

namespace textkit {

struct TerminalSize {
  int rows = 0;  // 0: the terminal does not tell
  int cols = 0;
};

TerminalSize QuerySize(int fd);
// At least 80 x 25; a terminal that does not tell its size is taken as large enough.
bool LargeEnough(TerminalSize size);
// Why a terminal of this size is refused, and how to make it large enough: a terminal opens
// at 80 x 24 more often than not, and its own settings or xterm's resize can give it a row.
std::string TooSmallReason(TerminalSize size);

// What of the terminal's own putting it back may send, as its entry offers it: the cursor
// shown, its shape, a scroll region. Everything until told.
void UseTerminalModes(bool cursorShown, bool cursorShape, bool scrollRegion);

// Saves the settings of the terminal on inFd and makes it raw; false with the reason.
bool EnterRawMode(int inFd, int outFd, std::string& error);
// Raw again after a stop, during which the settings were put back.
void ResumeRawMode();
// Puts the saved settings back for a stop, the cursor below the screen; ResumeRawMode takes
// the terminal again.
void SuspendTerminal();
// Puts the saved settings back for good: termios, autowrap, cursor shown in the terminal's
// own shape, colours reset; belowScreen (an end by a signal) also puts the cursor on a line
// of its own below the screen. Does nothing when the terminal is not held.
void RestoreTerminal(bool belowScreen = false);

// Writes all bytes, retrying partial writes and interrupted calls; false on an error.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace textkit
