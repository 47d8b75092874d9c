// Runs a piece of a test in a child process, for what must not reach the test program: a
// file-size limit, a mount, a system-call filter that cannot be taken back.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <string>

namespace testsupport {

// Runs body in a child process and gives what it returned; a child that dies says of what.
inline std::string InChild(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(fds[0]);
    std::string report;
    try {
      report = body();
    } catch (const std::exception& e) {
      report = std::string("exception: ") + e.what();
    } catch (...) {
      report = "exception";
    }
    (void)!write(fds[1], report.data(), report.size());
    _exit(0);  // no destructors: the temporary directories belong to the parent
  }
  close(fds[1]);
  std::string report;
  char buffer[512];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    report.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) report += "died of signal " + std::to_string(WTERMSIG(status));
  return report;
}

}  // namespace testsupport
