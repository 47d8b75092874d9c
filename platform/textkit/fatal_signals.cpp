#include "platform/textkit/fatal_signals.h"

#include <vector>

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

std::vector<FatalSignal> MakeList() {
  std::vector<FatalSignal> list(std::begin(kNamed), std::end(kNamed));
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  // The real-time signals end the process by default too; the C library keeps a few below
  // SIGRTMIN for itself, and those are not ours to catch.
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) list.push_back({sig, false});
#endif
  return list;
}

sigset_t MakeSet(const std::vector<FatalSignal>& list) {
  sigset_t set;
  sigemptyset(&set);
  for (const FatalSignal& s : list) sigaddset(&set, s.number);
  sigaddset(&set, SIGTSTP);
  return set;
}

const std::vector<FatalSignal> gList = MakeList();
const sigset_t gEnding = MakeSet(gList);

}  // namespace

std::span<const FatalSignal> FatalSignals() { return gList; }

const sigset_t& EndingSignals() { return gEnding; }

}  // namespace textkit
