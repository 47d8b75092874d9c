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

namespace textkit {
namespace {

struct Pty {
  int master = -1;
  int slave = -1;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
};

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

}  // namespace
}  // namespace textkit
