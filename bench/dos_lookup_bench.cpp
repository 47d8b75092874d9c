// The cost of finding a name in large host folders: each lookup reads the folder anew, so a
// file the host made a moment ago is found. Prints milliseconds per lookup for an 8.3 name, for
// an early generated short name and for the last one the folder's long names get, in folders
// of 100 to 100,000 entries, half of them long names; then the heap one lookup of each takes
// at its peak in a folder of 200,000 entries.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "bench/bench_setup.h"
#include "platform/dos/dos.h"

namespace {

// The heap in use and its peak since the last reset, counted by the allocation functions.
std::atomic<size_t> heapInUse{0};
std::atomic<size_t> heapPeak{0};

}  // namespace

void* operator new(size_t size) {
  // Each block carries its size before it, so that delete can count it back.
  auto* block = static_cast<size_t*>(malloc(size + sizeof(size_t)));
  if (block == nullptr) throw std::bad_alloc();
  *block = size;
  const size_t inUse = heapInUse += size;
  size_t peak = heapPeak.load();
  while (inUse > peak && !heapPeak.compare_exchange_weak(peak, inUse)) {
  }
  return block + 1;
}

void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  size_t* block = static_cast<size_t*>(pointer) - 1;
  heapInUse -= *block;
  free(block);
}

void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }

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

void Found(const dos::Dos& machine, const std::string& name) {
  if (!machine.GetAttributes(name)) {
    fprintf(stderr, "dos_lookup_bench: %s not found\n", name.c_str());
    exit(1);
  }
}

double MillisecondsPerLookup(const dos::Dos& machine, const std::string& name, int lookups) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < lookups; ++i) Found(machine, name);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / lookups;
}

// The heap a lookup takes beyond what was in use before it, at its peak, in MiB.
double LookupHeapMiB(const dos::Dos& machine, const std::string& name) {
  const size_t before = heapInUse.load();
  heapPeak = before;
  Found(machine, name);
  return static_cast<double>(heapPeak.load() - before) / (1024.0 * 1024.0);
}

// A folder of entries files, half F<n>.TXT, half LongName<n>.txt; a DOS machine with it as C:.
std::unique_ptr<dos::Dos> FolderMachine(const std::string& folder, int entries) {
  mkdir(folder.c_str(), 0755);
  for (int i = 0; i < entries / 2; ++i) {
    Touch(folder + "/F" + std::to_string(i) + ".TXT");
    Touch(folder + "/LongName" + std::to_string(i) + ".txt");
  }
  dos::Setup setup;
  setup.driveRoots[2] = folder;
  setup.hostCwd = folder;
  auto machine = dos::Dos::Start(setup);
  if (!machine) {
    fprintf(stderr, "dos_lookup_bench: %s\n", machine.fault().cause.c_str());
    exit(1);
  }
  return std::move(*machine);
}

// The short name of the last of count long names of one stem, numbered 1 to count.
std::string LastShortName(int count) {
  const std::string digits = std::to_string(count);
  return "C:\\" + std::string("LONGNA").substr(0, 7 - digits.size()) + "~" + digits + ".TXT";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string work = bench::MakeWorkFolder(argc, argv, "dos_lookup_bench",
                                                 "Times DOS name lookups in large host folders.");
  bench::PrintLoad("before");
  printf("%8s %12s %16s %16s   (ms per lookup, %d lookups each, 20 of the last)\n", "entries",
         "C:\\F42.TXT", "C:\\LONGNA~5.TXT", "the last ~N", Lookups);
  for (int entries : {100, 1000, 10000, 100000}) {
    const auto machine = FolderMachine(work + "/" + std::to_string(entries), entries);
    const std::string last = LastShortName(entries / 2);
    printf("%8d %12.3f %16.3f %16.3f   %s\n", entries,
           MillisecondsPerLookup(*machine, "C:\\F42.TXT", Lookups),
           MillisecondsPerLookup(*machine, "C:\\LONGNA~5.TXT", Lookups),
           MillisecondsPerLookup(*machine, last, 20), last.c_str());
  }
  const auto machine = FolderMachine(work + "/200000", 200000);
  printf("heap of one lookup at 200000 entries, MiB: %s %.1f, %s %.1f, %s %.1f\n", "C:\\F42.TXT",
         LookupHeapMiB(*machine, "C:\\F42.TXT"), "C:\\LONGNA~5.TXT",
         LookupHeapMiB(*machine, "C:\\LONGNA~5.TXT"), LastShortName(100000).c_str(),
         LookupHeapMiB(*machine, LastShortName(100000)));
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  return 0;
}
