// A pseudo-terminal for the tests of the terminal layers, and child processes that take it
// raw, so that signals can really kill and a hang cannot take the test with it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/textkit/signals.h"
#include "platform/textkit/terminal_modes.h"

namespace textkit {

struct Pty {
  int master = -1;
  int slave = -1;
  termios before{};  // the settings it had when made
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave >= 0) tcgetattr(slave, &before);
  }
  ~Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  // Echo, line editing and input handling as they were before raw mode.
  bool SettingsAsBefore() const {
    termios now{};
    return tcgetattr(slave, &now) == 0 && now.c_lflag == before.c_lflag &&
           now.c_iflag == before.c_iflag;
  }
};

// Both ends close with it.
struct Pipe {
  int in = -1;   // read end
  int out = -1;  // write end
  Pipe() {
    int fds[2];
    if (pipe(fds) == 0) {
      in = fds[0];
      out = fds[1];
    }
  }
  ~Pipe() {
    CloseIn();
    CloseOut();
  }
  void CloseIn() { Close(in); }
  void CloseOut() { Close(out); }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

 private:
  static void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

inline bool ReadByte(int fd) {
  char byte = 0;
  return read(fd, &byte, 1) == 1;
}

// Writes until the descriptor takes no more, so that the next write must wait for a reader.
inline void FillOutput(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  char filler[4096] = {};
  while (write(fd, filler, sizeof filler) > 0) {
  }
  fcntl(fd, F_SETFL, flags);
}

// A child with the kit's signal handlers that takes the pseudo-terminal raw (its output to
// outFd), says so with a byte on readyFd, runs body and exits with 0.
template <typename Body>
pid_t StartRawChild(const Pty& pty, int outFd, int readyFd, Body body) {
  const pid_t child = fork();
  if (child != 0) return child;
  std::string error;
  if (!InstallSignalHandlers(error) || !EnterRawMode(pty.slave, outFd, error)) _exit(90);
  if (write(readyFd, "r", 1) != 1) _exit(91);
  body();
  _exit(0);
}

// Waits for the child at most timeoutMs; a child still running then is killed and false
// comes back.
inline bool WaitForChild(pid_t child, int& status, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(child, &status, WNOHANG) == child) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return false;
}

}  // namespace textkit
