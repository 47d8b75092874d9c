// Putting the terminal back, on a real pseudo-terminal, in a child process so that the
// signals can really kill.
#include "platform/textkit/terminal_modes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/textkit/signals.h"
#include "tests/textkit/pty.h"

namespace textkit {
namespace {

// A fatal signal that comes while the terminal is being put back (here: while the restoring
// bytes wait for a slow reader) must not cut that short: the child dies of the signal, with
// its terminal's settings as they were before raw mode.
TEST(TerminalModes, SignalWhileRestoringStillLeavesTheSettingsAsTheyWere) {
  const struct {
    const char* what;
    int sig;
  } cases[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
  for (const auto& c : cases) {
    Pty pty;
    ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
    int out[2], ready[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(ready), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string error;
      if (!InstallSignalHandlers(error) || !EnterRawMode(pty.slave, out[1], error)) _exit(90);
      // Fill the output so that the restoring bytes must wait for the reader.
      fcntl(out[1], F_SETFL, O_NONBLOCK);
      char filler[4096] = {};
      while (write(out[1], filler, sizeof filler) > 0) {
      }
      fcntl(out[1], F_SETFL, 0);
      if (write(ready[1], "r", 1) != 1) _exit(91);
      RestoreTerminal();
      _exit(0);
    }
    close(out[1]);
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << c.what << ": the child did not get ready";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // it blocks in its write
    ASSERT_EQ(kill(child, c.sig), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char sink[4096];
    while (read(out[0], sink, sizeof sink) > 0) {
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(out[0]);
    close(ready[0]);

    ASSERT_TRUE(WIFSIGNALED(status)) << c.what << ": status " << status;
    EXPECT_EQ(WTERMSIG(status), c.sig) << c.what;
    termios after{};
    ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << c.what << ": left without echo and line editing";
    EXPECT_EQ(after.c_iflag, before.c_iflag) << c.what;
  }
}

// A terminal that takes no more output (a frozen remote session) must not keep a fatal
// signal from ending the program: the child is stuck writing the screen when the signal
// comes, and the handler's own writes find no room either.
TEST(TerminalModes, SignalEndsTheProgramEvenWhenTheTerminalTakesNoOutput) {
  const struct {
    const char* what;
    bool toPty;  // the output goes to the terminal itself; else to a pipe nobody reads
  } cases[] = {{"pipe", false}, {"pseudo-terminal", true}};
  for (const auto& c : cases) {
    Pty pty;
    ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
    int out[2], ready[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int outFd = c.toPty ? pty.slave : out[1];
      std::string error;
      if (!InstallSignalHandlers(error) || !EnterRawMode(pty.slave, outFd, error)) _exit(90);
      const int flags = fcntl(outFd, F_GETFL);
      fcntl(outFd, F_SETFL, flags | O_NONBLOCK);
      char filler[4096] = {};
      while (write(outFd, filler, sizeof filler) > 0) {
      }
      fcntl(outFd, F_SETFL, flags);
      if (write(ready[1], "r", 1) != 1) _exit(91);
      WriteAll(outFd, std::string(4096, 'x'));  // blocks for good
      _exit(92);
    }
    close(out[1]);
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << c.what << ": the child did not get ready";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // it blocks in its write
    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    const bool ended = WaitForChild(child, status, 10000);
    close(out[0]);
    close(ready[0]);
    ASSERT_TRUE(ended) << c.what << ": still stuck 10 s after SIGTERM";
    ASSERT_TRUE(WIFSIGNALED(status)) << c.what << ": status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM) << c.what;
    termios after{};
    ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << c.what << ": left without echo and line editing";
  }
}

// Keys typed ahead that the program never read (the rest of a paste) are thrown away when
// the terminal is given back, whichever way: the shell must not read them as commands.
TEST(TerminalModes, InputLeftUnreadIsDiscardedWhenTheTerminalIsGivenBack) {
  const struct {
    const char* what;
    bool bySignal;
  } cases[] = {{"normal end", false}, {"SIGTERM", true}};
  for (const auto& c : cases) {
    Pty pty;
    ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string error;
      if (!InstallSignalHandlers(error) || !EnterRawMode(pty.slave, pty.slave, error)) _exit(90);
      if (write(ready[1], "r", 1) != 1) _exit(91);
      char byte = 0;
      if (read(go[0], &byte, 1) != 1) _exit(92);  // a signal ends it here
      RestoreTerminal();
      _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << c.what;
    const std::string typed = "rm -rf x\r";
    ASSERT_EQ(write(pty.master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // through the line discipline
    if (c.bySignal) {
      ASSERT_EQ(kill(child, SIGTERM), 0);
    } else {
      ASSERT_EQ(write(go[1], "g", 1), 1);
    }
    int status = 0;
    ASSERT_TRUE(WaitForChild(child, status, 10000)) << c.what;
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);

    fcntl(pty.slave, F_SETFL, fcntl(pty.slave, F_GETFL) | O_NONBLOCK);
    char left[64];
    const ssize_t n = read(pty.slave, left, sizeof left);
    EXPECT_LT(n, 0) << c.what << ": " << n << " bytes left for the shell";
    EXPECT_EQ(errno, EAGAIN) << c.what;
  }
}

}  // namespace
}  // namespace textkit
