#include "platform/textkit/terminal_modes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/textkit/fatal_signals.h"

namespace textkit {
namespace {

// Held here, not in the kit, so that a signal handler can reach it.
termios gSaved;
termios gRaw;
int gIn = -1;
int gOut = -1;
volatile sig_atomic_t gHeld = 0;  // raw mode taken and not yet given back for good
volatile sig_atomic_t gSuspended = 0;

// Made before the terminal is taken, read in a signal handler: fixed buffers, no heap.
struct Bytes {
  char text[48] = {};
  size_t size = 0;
  void Add(std::string_view more) {
    const size_t n = std::min(more.size(), sizeof text - size);
    std::memcpy(text + size, more.data(), n);
    size += n;
  }
  std::string_view View() const { return {text, size}; }
};
Bytes gEnterBytes;
Bytes gRestoreBytes;

// Taking the terminal: autowrap off. Putting it back: the whole screen as the scroll region
// (a write cut short by a signal may have left one set), the cursor kept where it was; SGR 0,
// autowrap on, the terminal's own cursor shape, cursor shown. The scroll region, the shape and
// the cursor's visibility only where the terminal has them; autowrap is VT100's own mode, and
// the entries of tmux and screen leave it out although both take it.
void MakeModeBytes(bool cursorShown, bool cursorShape, bool scrollRegion) {
  gEnterBytes = Bytes{};
  gRestoreBytes = Bytes{};
  gEnterBytes.Add("\x1b[?7l");
  if (scrollRegion)
    gRestoreBytes.Add(
        "\x1b"
        "7\x1b[r\x1b"
        "8");
  gRestoreBytes.Add("\x1b[0m\x1b[?7h");
  if (cursorShape) gRestoreBytes.Add("\x1b[0 q");
  if (cursorShown) gRestoreBytes.Add("\x1b[?25h");
}
bool gModesChosen = false;

// Below the screen: the shell's next output starts on a line of its own.
constexpr char kBelowScreen[] = "\x1b[25H\r\n";

// How long putting the terminal back may wait for a terminal that does not take its output
// (a frozen remote session): long enough for any live line, short enough that a signal
// still ends the program.
constexpr int64_t kPutBackWaitMs = 500;

int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// While the terminal is being put back, the signals that end or stop the program wait: a
// handler that came in the middle would find the terminal marked as given back and die
// with it still raw. Only async-signal-safe calls, so it serves in a handler too.
class FatalSignalsBlocked {
 public:
  FatalSignalsBlocked() { sigprocmask(SIG_BLOCK, &EndingSignals(), &old_); }
  ~FatalSignalsBlocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  FatalSignalsBlocked(const FatalSignalsBlocked&) = delete;
  FatalSignalsBlocked& operator=(const FatalSignalsBlocked&) = delete;

 private:
  sigset_t old_;
};

// Writes what it can until the deadline, without ever blocking: the descriptor is made
// non-blocking for the time of the write only, as it is shared with the shell.
void WriteBefore(int fd, std::string_view bytes, int64_t deadline) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int64_t left = deadline - MonotonicMs();
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || left <= 0) break;
    pollfd pfd{fd, POLLOUT, 0};
    poll(&pfd, 1, static_cast<int>(left));
  }
  if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, flags);
}

// Waits until the terminal has sent what it holds, or until the deadline.
void DrainBefore(int fd, int64_t deadline) {
  int queued = 0;
  while (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && MonotonicMs() < deadline) {
    const timespec pause{0, 2 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

// Only async-signal-safe calls, and no wait without a bound. Keys still queued are thrown
// away, so that the rest of a paste does not reach the shell as commands.
void PutBack(bool belowScreen) {
  const int64_t deadline = MonotonicMs() + kPutBackWaitMs;
  WriteBefore(gOut, gRestoreBytes.View(), deadline);
  if (belowScreen) {
    WriteBefore(gOut, std::string_view(kBelowScreen, sizeof kBelowScreen - 1), deadline);
  }
  DrainBefore(gIn, deadline);
  while (tcsetattr(gIn, TCSANOW, &gSaved) != 0 && errno == EINTR) {
  }
  tcflush(gIn, TCIFLUSH);
}

}  // namespace

void UseTerminalModes(bool cursorShown, bool cursorShape, bool scrollRegion) {
  if (gHeld) return;  // a handler may be reading them
  MakeModeBytes(cursorShown, cursorShape, scrollRegion);
  gModesChosen = true;
}

TerminalSize QuerySize(int fd) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0) return {};
  return TerminalSize{ws.ws_row, ws.ws_col};
}

bool LargeEnough(TerminalSize size) {
  if (size.rows == 0 && size.cols == 0) return true;
  return size.rows >= 25 && size.cols >= 80;
}

std::string TooSmallReason(TerminalSize size) {
  const std::string wanted =
      std::to_string(std::max(size.rows, 25)) + " " + std::to_string(std::max(size.cols, 80));
  return "the terminal is " + std::to_string(size.cols) + "x" + std::to_string(size.rows) +
         ", 80x25 is needed: make it larger in the terminal's own settings, or run 'resize -s " +
         wanted + "' where the terminal takes it (xterm and most others)";
}

bool EnterRawMode(int inFd, int outFd, std::string& error) {
  if (tcgetattr(inFd, &gSaved) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  if (!gModesChosen) MakeModeBytes(true, true, true);
  gIn = inFd;
  gOut = outFd;
  gRaw = gSaved;
  gRaw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  gRaw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  gRaw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  gRaw.c_cflag |= CS8;
  gRaw.c_cc[VMIN] = 1;
  gRaw.c_cc[VTIME] = 0;
  if (tcsetattr(inFd, TCSADRAIN, &gRaw) != 0) {
    error = std::string("cannot set the terminal to raw mode: ") + std::strerror(errno);
    return false;
  }
  gHeld = 1;
  gSuspended = 0;
  WriteAll(outFd, gEnterBytes.View());
  return true;
}

void ResumeRawMode() {
  if (!gHeld) return;
  gSuspended = 0;
  while (tcsetattr(gIn, TCSADRAIN, &gRaw) != 0 && errno == EINTR) {
  }
  WriteAll(gOut, gEnterBytes.View());
}

void SuspendTerminal() {
  const FatalSignalsBlocked blocked;
  if (!gHeld || gSuspended) return;
  gSuspended = 1;
  PutBack(true);
}

void RestoreTerminal(bool belowScreen) {
  const FatalSignalsBlocked blocked;
  if (!gHeld) return;
  gHeld = 0;
  if (!gSuspended) PutBack(belowScreen);
  gSuspended = 0;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      // Output set non-blocking by someone sharing it: wait until it takes more.
      pollfd pfd{fd, POLLOUT, 0};
      poll(&pfd, 1, 1000);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace textkit
