// The signals while the kit holds a terminal, in child processes on a real pseudo-terminal:
// every signal that would end the program gives the terminal back first and then ends it as
// that signal does; SIGXFSZ ends nothing; a held signal waits, a fault of the program does not.
#include "platform/textkit/signals.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/textkit/pty.h"

namespace textkit {
namespace {

struct Ending {
  std::string name;
  int sig;
};
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

// Every signal whose default ends a Linux process and that a program can catch.
std::vector<Ending> Endings() {
  std::vector<Ending> endings = {
      {"HUP", SIGHUP},       {"INT", SIGINT},   {"QUIT", SIGQUIT}, {"ILL", SIGILL},
      {"TRAP", SIGTRAP},     {"ABRT", SIGABRT}, {"BUS", SIGBUS},   {"FPE", SIGFPE},
      {"USR1", SIGUSR1},     {"SEGV", SIGSEGV}, {"USR2", SIGUSR2}, {"PIPE", SIGPIPE},
      {"ALRM", SIGALRM},     {"TERM", SIGTERM}, {"XCPU", SIGXCPU}, {"VTALRM", SIGVTALRM},
      {"PROF", SIGPROF},     {"IO", SIGIO},     {"SYS", SIGSYS},
#ifdef SIGSTKFLT
      {"STKFLT", SIGSTKFLT},
#endif
#ifdef SIGPWR
      {"PWR", SIGPWR},
#endif
  };
  endings.push_back({"RTMIN", SIGRTMIN});
  endings.push_back({"RTMIN_5", SIGRTMIN + 5});
  endings.push_back({"RTMAX", SIGRTMAX});
  return endings;
}

class EndingSignal : public testing::TestWithParam<Ending> {};

TEST_P(EndingSignal, GivesTheTerminalBackThenEndsAsTheSignalDoes) {
  const Ending& e = GetParam();
  Pty pty;
  ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
  Pipe ready;
  const pid_t child = StartRawChild(pty, pty.slave, ready.out, [] {
    for (;;) pause();
  });
  ASSERT_GT(child, 0);
  ASSERT_TRUE(ReadByte(ready.in));
  ASSERT_EQ(kill(child, e.sig), 0);
  int status = 0;
  ASSERT_TRUE(WaitForChild(child, status, 10000));
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), e.sig);
  EXPECT_TRUE(pty.SettingsAsBefore()) << "left without echo and line editing";
}

INSTANTIATE_TEST_SUITE_P(Each, EndingSignal, testing::ValuesIn(Endings()),
                         [](const auto& param) { return param.param.name; });

// A file-size limit makes a write fail, and SIGXFSZ from outside does nothing.
TEST(Signals, FileSizeLimitIsAWriteErrorNotADeath) {
  testsupport::TempDir dir;
  const std::string path = dir / "big";
  Pty pty;
  ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
  Pipe ready;
  const pid_t child = StartRawChild(pty, pty.slave, ready.out, [&] {
    rlimit limit{100, 100};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(93);
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) _exit(94);
    const std::string bytes(200, 'x');
    const ssize_t n = write(fileno(f), bytes.data(), bytes.size());
    const ssize_t again = write(fileno(f), bytes.data(), bytes.size());
    if (n != 100 || again != -1 || errno != EFBIG) _exit(95);
    kill(getpid(), SIGXFSZ);
    RestoreTerminal();
    _exit(7);
  });
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_TRUE(WaitForChild(child, status, 10000));
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

// While held, a signal from outside waits for the release, a fault signal sent by another
// process too; a real fault of the program cannot wait and ends it at once, the terminal
// given back all the same.
TEST(Signals, HeldSignalsWaitButARealFaultDoesNot) {
  const struct {
    const char* what;
    int sig;  // sent by the test; 0: the child faults itself
    bool waits;
  } cases[] = {
      {"SIGTERM from outside", SIGTERM, true},
      {"SIGUSR1 from outside", SIGUSR1, true},
      {"SIGSEGV from outside", SIGSEGV, true},
      {"a bad address", 0, false},
  };
  for (const auto& c : cases) {
    Pty pty;
    ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
    Pipe ready, released;
    const bool fault = c.sig == 0;
    const pid_t child = StartRawChild(pty, pty.slave, ready.out, [&] {
      HoldFatalSignals(true);
      if (write(ready.out, "h", 1) != 1) _exit(91);
      if (fault) {
        // A write to a page that may only be read: the kernel's SIGSEGV.
        void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) _exit(93);
        *static_cast<volatile char*>(page) = 1;
      }
      timespec pause{0, 300 * 1000 * 1000};
      nanosleep(&pause, nullptr);
      if (write(released.out, "w", 1) != 1) _exit(92);  // the signal waited
      HoldFatalSignals(false);
    });
    ASSERT_GT(child, 0);
    ASSERT_TRUE(ReadByte(ready.in) && ReadByte(ready.in)) << c.what;
    if (!fault) {
      ASSERT_EQ(kill(child, c.sig), 0) << c.what;
    }
    int status = 0;
    ASSERT_TRUE(WaitForChild(child, status, 10000)) << c.what;
    released.CloseOut();
    EXPECT_EQ(ReadByte(released.in), c.waits) << c.what;
    ASSERT_TRUE(WIFSIGNALED(status)) << c.what << ": status " << status;
    EXPECT_EQ(WTERMSIG(status), fault ? SIGSEGV : c.sig) << c.what;
    EXPECT_TRUE(pty.SettingsAsBefore()) << c.what;
  }
}

}  // namespace
}  // namespace textkit
