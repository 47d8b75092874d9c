// The cost of finding a name in large host folders: each lookup reads the folder anew, so a
// file the host made a moment ago is found. Prints milliseconds per lookup for an 8.3 name and
// for a generated short name, in folders of 100 to 100,000 entries, half of them long names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_setup.h"
#include "platform/dos/dos.h"

namespace {

constexpr int Lookups = 200;

void Touch(const std::string& path) {
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) {
    fprintf(stderr, "dos_lookup_bench: cannot make %s\n", path.c_str());
    exit(1);
  }
  close(fd);
}

double MillisecondsPerLookup(const dos::Dos& machine, const char* name) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < Lookups; ++i) {
    if (!machine.GetAttributes(name)) {
      fprintf(stderr, "dos_lookup_bench: %s not found\n", name);
      exit(1);
    }
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / Lookups;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string work = bench::MakeWorkFolder(argc, argv, "dos_lookup_bench",
                                                 "Times DOS name lookups in large host folders.");
  bench::PrintLoad("before");
  printf("%8s %14s %16s   (ms per lookup, %d lookups each)\n", "entries", "C:\\F42.TXT",
         "C:\\LONGNA~5.TXT", Lookups);
  for (int entries : {100, 1000, 10000, 100000}) {
    const std::string folder = work + "/" + std::to_string(entries);
    mkdir(folder.c_str(), 0755);
    for (int i = 0; i < entries / 2; ++i) {
      Touch(folder + "/F" + std::to_string(i) + ".TXT");
      Touch(folder + "/LongName" + std::to_string(i) + ".txt");
    }
    dos::Setup setup;
    setup.driveRoots[2] = folder;
    setup.hostCwd = folder;
    const auto machine = dos::Dos::Start(setup);
    if (!machine) {
      fprintf(stderr, "dos_lookup_bench: %s\n", machine.fault().cause.c_str());
      return 1;
    }
    printf("%8d %14.3f %16.3f\n", entries, MillisecondsPerLookup(**machine, "C:\\F42.TXT"),
           MillisecondsPerLookup(**machine, "C:\\LONGNA~5.TXT"));
  }
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  return 0;
}
