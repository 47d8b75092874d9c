// Whole processes timed from the fork to the reaping, and the median and range of a set of
// figures: what the benchmarks that compare two programs share.
#pragma once

#include <stdlib.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Finished {
  bool ok = false;     // exited with 0
  double seconds = 0;  // from before the fork until it was reaped
  long peakKiB = 0;    // its peak resident memory
  std::string output;  // what it wrote to its standard output
};

// What the child gets besides its arguments: variables to set, a folder to start in.
struct Surroundings {
  std::vector<std::pair<std::string, std::string>> env;
  std::string cwd;
};

// Runs a program with its standard output on a pipe, as a shell pipeline would; LC_ALL=C so
// that grep compares bytes, and at fixed addresses.
inline Finished Run(const std::vector<std::string>& args, const Surroundings& around = {}) {
  Finished result;
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    setenv("LC_ALL", "C", 1);
    for (const auto& [name, value] : around.env) setenv(name.c_str(), value.c_str(), 1);
    if (!around.cwd.empty() && chdir(around.cwd.c_str()) != 0) _exit(126);
    // With its libraries at random places, the pages the kernel maps around each fault
    // differ from run to run and the peak memory of so small a process moves in 64 KiB steps;
    // at fixed places it is the same every time.
    personality(ADDR_NO_RANDOMIZE);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  char chunk[256];
  ssize_t n;
  while ((n = read(pipeFds[0], chunk, sizeof chunk)) > 0)
    result.output.append(chunk, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return result;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.peakKiB = usage.ru_maxrss;
  return result;
}

struct Spread {
  double median, low, high;
};

inline Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  if (n == 0) return {0, 0, 0};
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

// "median [low-high]" in the given format.
inline std::string Text(const Spread& spread, const char* format) {
  char median[32], low[32], high[32];
  snprintf(median, sizeof median, format, spread.median);
  snprintf(low, sizeof low, format, spread.low);
  snprintf(high, sizeof high, format, spread.high);
  return std::string(median) + " [" + low + "-" + high + "]";
}

}  // namespace bench
