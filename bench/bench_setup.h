// What the benchmarks share: the command line (an optional folder for their files) and the
// machine's load, printed beside the figures since it moves them.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace bench {

// A fresh folder for the benchmark's files under the folder named on the command line, else
// $TMPDIR or /tmp. --help prints the usage; anything else wrong ends the program.
inline std::string MakeWorkFolder(int argc, char** argv, const char* name, const char* what) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    printf("usage: %s [folder]\n%s\nIts files go into a new folder under folder, else $TMPDIR or /tmp.\n",
           name, what);
    exit(0);
  }
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    fprintf(stderr, "%s: usage: %s [folder]\n", name, name);
    exit(2);
  }
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(argc > 1 ? argv[1] : tmp && *tmp ? tmp : "/tmp") + "/" + name +
                        "-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    fprintf(stderr, "%s: cannot make a folder like %s\n", name, pattern.c_str());
    exit(1);
  }
  return pattern;
}

inline void PrintLoad(const char* when) {
  double load[3] = {};
  if (getloadavg(load, 3) == 3) {
    printf("load average %s: %.2f %.2f %.2f on %ld cores\n", when, load[0], load[1], load[2],
           sysconf(_SC_NPROCESSORS_ONLN));
  }
}

}  // namespace bench
