// The signals that end the program: every one whose default action ends the process and that
// a program can catch, real-time ones included. The kit sends each through one handler that
// gives the terminal back and then dies of the signal as its default would (the parent sees
// 128 + n). SIGXFSZ is not one of them: from the kit's start on it is ignored, so a
// file-size limit makes a write fail like any other error instead of ending the run.
#pragma once

#include <signal.h>

#include <span>

namespace textkit {

struct FatalSignal {
  int number;
  // It may stand for a fault of the program itself (a bad address, a trap): then it cannot
  // wait while signals are held, as returning would only fault again.
  bool fault;
};

// The list, in the order of the signal numbers; built before main.
std::span<const FatalSignal> FatalSignals();

// The fatal signals and SIGTSTP, as a set for blocking them while the terminal is put back.
// Built before main, so that a signal handler may use it.
const sigset_t& EndingSignals();

}  // namespace textkit
