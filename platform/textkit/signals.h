// Signals while the kit holds the terminal. A fatal one (SIGTERM, SIGHUP, SIGQUIT, SIGINT,
// SIGPIPE; and the faults, so that a crash does not leave the terminal raw) puts the
// terminal back and ends the program as the signal would, with its default action. While
// held, the fatal ones that come from outside wait until the hold is released. A stop
// (SIGTSTP) gives the terminal back first; a window-size change and a return from a stop are
// noted and wake the kit's wait through a pipe.
#pragma once

#include <string>

namespace textkit {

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

}  // namespace textkit
