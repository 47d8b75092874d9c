#include "platform/textkit/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/textkit/fatal_signals.h"
#include "platform/textkit/terminal_modes.h"

namespace textkit {
namespace {

int gWake[2] = {-1, -1};
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gContinued = 0;
volatile sig_atomic_t gHoldDepth = 0;
volatile sig_atomic_t gPending = 0;

void Wake() {
  const char byte = 1;
  const ssize_t ignored = write(gWake[1], &byte, 1);  // a full pipe already wakes
  (void)ignored;
}

// Dies of the signal with its default action, so that the parent sees it (status 128+n).
void Die(int sig) {
  RestoreTerminal(true);
  std::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);
}

bool IsFault(int sig) {
  for (const FatalSignal& s : FatalSignals()) {
    if (s.number == sig) return s.fault;
  }
  return false;
}

// A fault signal waits only when another process sent it (kill, sigqueue): one the kernel
// raised for a bad instruction or address would come straight back, and one from abort()
// means the program cannot go on.
bool MayWait(int sig, const siginfo_t* info) {
  if (!IsFault(sig)) return true;
  return info != nullptr && (info->si_code == SI_USER || info->si_code == SI_QUEUE);
}

void OnFatal(int sig, siginfo_t* info, void*) {
  if (gHoldDepth > 0 && MayWait(sig, info)) {
    gPending = sig;
    return;
  }
  Die(sig);
}

void Install(int sig, void (*handler)(int)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, nullptr);
}

// While one fatal signal is being handled the others wait: the terminal is put back once.
void InstallFatal(int sig) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = OnFatal;
  sa.sa_mask = EndingSignals();
  sa.sa_flags = SA_RESTART | SA_SIGINFO;
  sigaction(sig, &sa, nullptr);
}

void OnStop(int sig) {
  const int saved = errno;
  SuspendTerminal();
  std::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);  // stops here until continued
  Install(sig, OnStop);
  gContinued = 1;
  Wake();
  errno = saved;
}

void OnNote(int sig) {
  const int saved = errno;
  if (sig == SIGWINCH) gResized = 1;
  if (sig == SIGCONT) gContinued = 1;
  Wake();
  errno = saved;
}

}  // namespace

bool InstallSignalHandlers(std::string& error) {
  if (gWake[0] < 0) {
    if (pipe(gWake) != 0) {
      error = std::string("cannot make a pipe: ") + std::strerror(errno);
      return false;
    }
    for (int fd : gWake) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  for (const FatalSignal& s : FatalSignals()) InstallFatal(s.number);
  std::signal(SIGXFSZ, SIG_IGN);
  Install(SIGTSTP, OnStop);
  Install(SIGWINCH, OnNote);
  Install(SIGCONT, OnNote);
  return true;
}

int SignalWakeFd() { return gWake[0]; }

SignalEvents TakeSignalEvents() {
  char buffer[64];
  while (read(gWake[0], buffer, sizeof buffer) > 0) {
  }
  SignalEvents events;
  events.resized = gResized != 0;
  events.continued = gContinued != 0;
  gResized = 0;
  gContinued = 0;
  return events;
}

void BlockEndingSignals(bool block) {
  static int depth = 0;
  static sigset_t before;
  if (block) {
    if (depth++ == 0) sigprocmask(SIG_BLOCK, &EndingSignals(), &before);
  } else if (depth > 0 && --depth == 0) {
    sigprocmask(SIG_SETMASK, &before, nullptr);
  }
}

void HoldFatalSignals(bool hold) {
  if (hold) {
    gHoldDepth = gHoldDepth + 1;
    return;
  }
  if (gHoldDepth > 0) gHoldDepth = gHoldDepth - 1;
  if (gHoldDepth == 0 && gPending != 0) {
    const int sig = gPending;
    gPending = 0;
    raise(sig);
  }
}

}  // namespace textkit
