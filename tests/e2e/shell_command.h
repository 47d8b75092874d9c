// A command run through the shell, for the tests that run the build's tools: its exit code,
// or -1 when it did not exit.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace e2e {

inline int Shell(const std::string& command) {
  const int rc = std::system(command.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

}  // namespace e2e
