// What the benchmarks share: the command line (an optional folder for their files), the
// machine's load, printed beside the figures since it moves them, and zovcfg on a
// pseudo-terminal.
#pragma once

#if defined(__APPLE__)
#include <util.h>
#else
#include <pty.h>
#endif
#include <stdlib.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace bench {

// A fresh folder for the benchmark's files under the folder named on the command line, else
// $TMPDIR or /tmp, as an absolute path: it becomes drive C: of a program started elsewhere.
// --help prints the usage; anything else wrong ends the program.
inline std::string MakeWorkFolder(int argc, char** argv, const char* name, const char* what) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    printf(
        "usage: %s [folder]\n%s\nIts files go into a new folder under folder, else $TMPDIR or "
        "/tmp.\n",
        name, what);
    exit(0);
  }
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    fprintf(stderr, "%s: usage: %s [folder]\n", name, name);
    exit(2);
  }
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(argc > 1      ? argv[1]
                                    : tmp && *tmp ? tmp
                                                  : "/tmp") +
                        "/" + name + "-XXXXXX";
  char* absolute = mkdtemp(pattern.data()) ? realpath(pattern.c_str(), nullptr) : nullptr;
  if (!absolute) {
    fprintf(stderr, "%s: cannot make a folder like %s\n", name, pattern.c_str());
    exit(1);
  }
  std::string folder(absolute);
  free(absolute);
  return folder;
}

inline void PrintLoad(const char* when) {
  double load[3] = {};
  if (getloadavg(load, 3) == 3) {
    printf("load average %s: %.2f %.2f %.2f on %ld cores\n", when, load[0], load[1], load[2],
           sysconf(_SC_NPROCESSORS_ONLN));
  }
}

// The kind of file system that holds path, since what a flush costs depends on it.
inline std::string FileSystemOf(const std::string& path) {
  struct statfs info {};
  if (statfs(path.c_str(), &info) != 0) return "an unknown file system";
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53: return "ext2/3/4";
    case 0x58465342: return "xfs";
    case 0x9123683E: return "btrfs";
    case 0x01021994: return "tmpfs (no flush reaches a disk)";
    case 0x794C7630: return "overlayfs";
    default: {
      char hex[32];
      snprintf(hex, sizeof hex, "file system 0x%lx", static_cast<unsigned long>(info.f_type));
      return hex;
    }
  }
}

// The installer at path on an 80x25 pseudo-terminal, with driveC as drive C: and C:\BBS as
// the DOS path, in a UTF-8 terminal of the type term and with nothing else of the environment
// changing what it sends. Its process id, with master the terminal's other side; -1 when it
// cannot run.
inline pid_t StartOnTerminal(const char* path, const std::string& driveC, int& master,
                             const char* term = "xterm-256color") {
  winsize size{25, 80, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (chdir(driveC.c_str()) != 0) _exit(127);
    setenv("DOSDRIVE_C", driveC.c_str(), 1);
    setenv("DOSPATH", "C:\\BBS", 1);
    setenv("TERM", term, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("NO_COLOR");
    unsetenv("COLORTERM");
    unsetenv("DOSBOX_CONF");
    execl(path, path, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) perror("forkpty");
  return pid;
}

}  // namespace bench
