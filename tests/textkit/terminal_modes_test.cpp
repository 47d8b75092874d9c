// Putting the terminal back, on a real pseudo-terminal, in a child process so that the
// signals can really kill.
#include "platform/textkit/terminal_modes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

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
    Pipe out, ready;
    const pid_t child = StartRawChild(pty, out.out, ready.out, [&] {
      FillOutput(out.out);
      if (write(ready.out, "f", 1) != 1) _exit(92);
      RestoreTerminal();
    });
    ASSERT_GT(child, 0);
    out.CloseOut();
    ASSERT_TRUE(ReadByte(ready.in) && ReadByte(ready.in))
        << c.what << ": the child did not get ready";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // it blocks in its write
    ASSERT_EQ(kill(child, c.sig), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char sink[4096];
    while (read(out.in, sink, sizeof sink) > 0) {
    }
    int status = 0;
    ASSERT_TRUE(WaitForChild(child, status, 10000)) << c.what;
    ASSERT_TRUE(WIFSIGNALED(status)) << c.what << ": status " << status;
    EXPECT_EQ(WTERMSIG(status), c.sig) << c.what;
    EXPECT_TRUE(pty.SettingsAsBefore()) << c.what << ": left without echo and line editing";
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
    Pipe out, ready;
    const int outFd = c.toPty ? pty.slave : out.out;
    const pid_t child = StartRawChild(pty, outFd, ready.out, [&] {
      FillOutput(outFd);
      if (write(ready.out, "f", 1) != 1) _exit(92);
      WriteAll(outFd, std::string(4096, 'x'));  // blocks for good
      _exit(93);
    });
    ASSERT_GT(child, 0);
    ASSERT_TRUE(ReadByte(ready.in) && ReadByte(ready.in))
        << c.what << ": the child did not get ready";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // it blocks in its write
    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_TRUE(WaitForChild(child, status, 10000)) << c.what << ": still stuck 10 s after SIGTERM";
    ASSERT_TRUE(WIFSIGNALED(status)) << c.what << ": status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM) << c.what;
    EXPECT_TRUE(pty.SettingsAsBefore()) << c.what << ": left without echo and line editing";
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
    Pipe ready, go;
    const pid_t child = StartRawChild(pty, pty.slave, ready.out, [&] {
      if (!ReadByte(go.in)) _exit(92);  // a signal ends it here
      RestoreTerminal();
    });
    ASSERT_GT(child, 0);
    ASSERT_TRUE(ReadByte(ready.in)) << c.what;
    const std::string typed = "rm -rf x\r";
    ASSERT_EQ(write(pty.master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // through the line discipline
    if (c.bySignal) {
      ASSERT_EQ(kill(child, SIGTERM), 0);
    } else {
      ASSERT_EQ(write(go.out, "g", 1), 1);
    }
    int status = 0;
    ASSERT_TRUE(WaitForChild(child, status, 10000)) << c.what;

    fcntl(pty.slave, F_SETFL, fcntl(pty.slave, F_GETFL) | O_NONBLOCK);
    char left[64];
    const ssize_t n = read(pty.slave, left, sizeof left);
    EXPECT_LT(n, 0) << c.what << ": " << n << " bytes left for the shell";
    EXPECT_EQ(errno, EAGAIN) << c.what;
  }
}

// Taking the terminal and giving it back sends only what the terminal has of the cursor's
// visibility and shape and of a scroll region (a VT100 has none of them); autowrap always.
TEST(TerminalModes, GivingBackSendsOnlyWhatTheTerminalHas) {
  const struct {
    bool shown, shape, region;
    std::string bytes;
  } cases[] = {
      {true, true, true,
       "\x1b[?7l\x1b"
       "7\x1b[r\x1b"
       "8\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h"},
      {false, false, false, "\x1b[?7l\x1b[0m\x1b[?7h"},
      {true, false, true,
       "\x1b[?7l\x1b"
       "7\x1b[r\x1b"
       "8\x1b[0m\x1b[?7h\x1b[?25h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    Pty pty;
    ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
    Pipe out, ready;
    UseTerminalModes(c.shown, c.shape, c.region);
    const pid_t child = StartRawChild(pty, out.out, ready.out, [] { RestoreTerminal(); });
    UseTerminalModes(true, true, true);
    ASSERT_GT(child, 0);
    out.CloseOut();
    int status = 0;
    ASSERT_TRUE(WaitForChild(child, status, 10000));
    std::string sent;
    char buffer[256];
    for (ssize_t n; (n = read(out.in, buffer, sizeof buffer)) > 0;) sent.append(buffer, size_t(n));
    EXPECT_EQ(sent, c.bytes);
  }
}

// A refused size says how to get one that serves: the rows and columns the terminal lacks,
// and never fewer than it has.
TEST(TerminalModes, TooSmallSaysHowToGetTheSize) {
  const struct {
    TerminalSize size;
    const char* said;
  } cases[] = {
      {{24, 80}, "the terminal is 80x24, 80x25 is needed: "},
      {{24, 80}, "'resize -s 25 80'"},
      {{25, 79}, "'resize -s 25 80'"},
      {{10, 40}, "the terminal is 40x10, "},
      {{24, 132}, "'resize -s 25 132'"},
      {{60, 70}, "'resize -s 60 80'"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(LargeEnough(c.size));
    const std::string reason = TooSmallReason(c.size);
    EXPECT_NE(reason.find(c.said), std::string::npos) << reason;
    EXPECT_NE(reason.find("terminal's own settings"), std::string::npos) << reason;
  }
}

}  // namespace
}  // namespace textkit
