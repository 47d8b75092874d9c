// The console's control events (Ctrl-C, Ctrl-Break, closing the window, logoff, shutdown) on
// Windows, Windows' counterpart of the POSIX signals: one handler, installed once.
//
// While the console kit holds the console, Ctrl-Break (and Ctrl-C, should one arrive as an
// event) becomes the kit's Ctrl-Break key through BreakEvent(); closing the window, logoff and
// shutdown give the console back through the kit's restore and then end the program. While a
// hold is on (signals.h), the ending waits until it is released, so that a write to the target
// is never cut in half: Windows allows a few seconds for that.
#pragma once

namespace textkit {

bool InstallConsoleEvents();

// Set while a Ctrl-Break waits to be read as a key; the kit waits on it beside its input.
void* BreakEvent();
bool TakeBreak();

// Called from the handler's own thread before the program ends; null: nothing to give back.
void SetConsoleRestore(void (*restore)());

}  // namespace textkit
