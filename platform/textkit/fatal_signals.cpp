#include "platform/textkit/fatal_signals.h"

#include <array>
#include <cstddef>

namespace textkit {
namespace {

// Where a system lacks a signal it is left out; SIGPOLL is SIGIO on Linux and counted once.
constexpr FatalSignal kNamed[] = {
    {SIGHUP, false},    {SIGINT, false},    {SIGQUIT, false}, {SIGILL, true},   {SIGTRAP, true},
    {SIGABRT, true},    {SIGBUS, true},     {SIGFPE, true},   {SIGUSR1, false}, {SIGSEGV, true},
    {SIGUSR2, false},   {SIGPIPE, false},   {SIGALRM, false}, {SIGTERM, false},
#ifdef SIGSTKFLT
    {SIGSTKFLT, false},
#endif
    {SIGXCPU, false},   {SIGVTALRM, false}, {SIGPROF, false},
#ifdef SIGIO
    {SIGIO, false},
#endif
#if defined(SIGPOLL) && (!defined(SIGIO) || SIGPOLL != SIGIO)
    {SIGPOLL, false},
#endif
#ifdef SIGPWR
    {SIGPWR, false},
#endif
#ifdef SIGLOST
    {SIGLOST, false},
#endif
#ifdef SIGEMT
    {SIGEMT, true},
#endif
    {SIGSYS, true},
};

// No more than the system has signals, in place rather than on the heap: nothing to free at
// the exit, where a --set would otherwise load code only to give this list back.
struct SignalList {
  std::array<FatalSignal, NSIG> signals{};
  size_t count = 0;
};

SignalList MakeList() {
  SignalList list;
  for (const FatalSignal& s : kNamed) list.signals[list.count++] = s;
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  // The real-time signals end the process by default too; the C library keeps a few below
  // SIGRTMIN for itself, and those are not ours to catch.
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) list.signals[list.count++] = {sig, false};
#endif
  return list;
}

sigset_t MakeSet(const SignalList& list) {
  sigset_t set;
  sigemptyset(&set);
  for (size_t i = 0; i < list.count; ++i) sigaddset(&set, list.signals[i].number);
  sigaddset(&set, SIGTSTP);
  return set;
}

const SignalList gList = MakeList();
const sigset_t gEnding = MakeSet(gList);

}  // namespace

std::span<const FatalSignal> FatalSignals() { return {gList.signals.data(), gList.count}; }

const sigset_t& EndingSignals() { return gEnding; }

}  // namespace textkit
