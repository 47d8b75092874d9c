// Signals while the kit holds the terminal. Every fatal one (fatal_signals.h) puts the
// terminal back and ends the program as the signal would, with its default action. While
// held, a fatal signal waits until the hold is released, unless it is a fault of the program
// itself. SIGXFSZ is ignored, so that a file-size limit is a write error. A stop (SIGTSTP)
// gives the terminal back first; a window-size change and a return from a stop are noted and
// wake the kit's wait through a pipe.
#pragma once

#include <string>

namespace textkit {

// Once installed the handlers stay: after the terminal is given back they only die of their
// signal, and SIGXFSZ stays ignored, as the program's writes need it to be.
bool InstallSignalHandlers(std::string& error);

// Readable when a signal was noted; TakeSignalEvents empties it.
int SignalWakeFd();

struct SignalEvents {
  bool resized = false;
  bool continued = false;
};
SignalEvents TakeSignalEvents();

// Nestable; releasing the last hold delivers a signal that came meanwhile.
void HoldFatalSignals(bool hold);

// Without the kit (the command line) there is no terminal to put back and no handler: the
// signals that end the program are blocked while a file is written, and one that came
// meanwhile takes its own course once they are unblocked: its default death, or nothing when
// the program was started with it ignored (nohup, a background job of a script). Nestable.
void BlockEndingSignals(bool block);

}  // namespace textkit
