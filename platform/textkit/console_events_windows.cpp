// The console's control events, and the holds of signals.h on Windows: while a hold is on,
// an event that ends the program waits.
#include "platform/textkit/console_events_windows.h"

#include <windows.h>

#include <mutex>

#include "platform/textkit/signals.h"

namespace textkit {
namespace {

// The exit code of a console program that Ctrl-C or Ctrl-Break ended.
constexpr UINT kEndedByBreak = 0xC000013AU;
// Windows ends a program a few seconds after a close or shutdown event: its last write waits
// no longer than this for the hold's release.
constexpr DWORD kCloseWaitMs = 4500;

std::mutex gMutex;
int gHolds = 0;
bool gEndPending = false;  // a Ctrl-C or Ctrl-Break came while held, without the kit
bool gKitActive = false;
HANDLE gReleased = nullptr;  // manual-reset: signalled while no hold is on
HANDLE gBreak = nullptr;     // manual-reset: a Ctrl-Break waits for the kit
void (*gRestore)() = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    std::lock_guard lock(gMutex);
    if (gKitActive) {
      SetEvent(gBreak);
      return TRUE;
    }
    if (gHolds > 0) {
      gEndPending = true;
      return TRUE;
    }
    return FALSE;  // the default: the program ends
  }
  // Closing the window, logoff, shutdown: the store finishes first, then the console is
  // given back and the default handler ends the program.
  WaitForSingleObject(gReleased, kCloseWaitMs);
  void (*restore)() = nullptr;
  {
    std::lock_guard lock(gMutex);
    restore = gRestore;
  }
  if (restore) restore();
  return FALSE;
}

void Hold(bool hold) {
  bool end = false;
  {
    std::lock_guard lock(gMutex);
    if (!InstallConsoleEvents()) return;
    gHolds += hold ? 1 : -1;
    if (gHolds > 0) {
      ResetEvent(gReleased);
    } else {
      gHolds = 0;
      SetEvent(gReleased);
      end = gEndPending;
      gEndPending = false;
    }
  }
  if (end) ExitProcess(kEndedByBreak);
}

}  // namespace

bool InstallConsoleEvents() {
  static const bool installed = [] {
    gReleased = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    gBreak = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return gReleased && gBreak && SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  }();
  return installed;
}

void* BreakEvent() { return gBreak; }

bool TakeBreak() {
  if (WaitForSingleObject(gBreak, 0) != WAIT_OBJECT_0) return false;
  ResetEvent(gBreak);
  return true;
}

void SetConsoleRestore(void (*restore)()) {
  std::lock_guard lock(gMutex);
  gRestore = restore;
  gKitActive = restore != nullptr;
}

void HoldFatalSignals(bool hold) { Hold(hold); }
void BlockEndingSignals(bool block) { Hold(block); }

}  // namespace textkit
