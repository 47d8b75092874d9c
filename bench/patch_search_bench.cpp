// Throughput and memory of the patch-area search on large files, beside grep on the same
// files in the same run. The id lies only near the start, so the whole file is read window
// by window from its end. Prints figures; it asserts nothing about time.
//
// Usage: patch_search_bench [directory for the target files, default $TMPDIR or /tmp]
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "patch/patch_file.h"
#include "platform/dos/dos.h"

namespace {

const uint8_t kId[9] = {8, 'Z', 'O', 'V', 'P', 'A', 'T', 'C', 'H'};
constexpr int64_t kIdOffset = 100;
constexpr int64_t kMiB = 1024 * 1024;

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Random bytes of every value, as code and data are; the id itself cannot arise by chance
// (2^-72 per position) and grep's count below shows it did not.
bool MakeTarget(const std::string& path, int64_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  std::vector<uint8_t> chunk(static_cast<size_t>(kMiB));
  uint32_t state = 12345;
  for (int64_t done = 0; done < size; done += kMiB) {
    for (auto& b : chunk) {
      state = state * 1664525u + 1013904223u;
      b = static_cast<uint8_t>(state >> 24);
    }
    if (done == 0) std::copy(kId, kId + 9, chunk.begin() + kIdOffset);
    const size_t count = static_cast<size_t>(std::min<int64_t>(kMiB, size - done));
    if (write(fd, chunk.data(), count) != static_cast<ssize_t>(count)) {
      close(fd);
      return false;
    }
  }
  // Written back before timing, so that no write-back runs beside the searches.
  const bool synced = fdatasync(fd) == 0;
  return close(fd) == 0 && synced;
}

// Reads the file once so that every timed run finds it in the page cache.
void Warm(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  std::vector<char> buffer(static_cast<size_t>(kMiB));
  while (read(fd, buffer.data(), buffer.size()) > 0) {
  }
  close(fd);
}

bool SearchOnce(dos::Dos& dos, const std::string& dosName) {
  patch::PatchFile patchFile(dos);
  if (!patchFile.OpenPatchFile(dosName, patch::StampSystem, kId, 9)) return false;
  const bool right = patchFile.PatchAreaOffset() == kIdOffset;
  patchFile.ClosePatchFile();
  return right && patchFile.TakePatchStatus() == 0;
}

// grep -c -F -a of the id on the file, as a child process; the count it prints, or -1.
long GrepCount(const std::string& path) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    setenv("LC_ALL", "C", 1);
    const std::string pattern(reinterpret_cast<const char*>(kId), 9);
    execlp("grep", "grep", "-c", "-F", "-a", pattern.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  char out[64] = {};
  ssize_t got = 0;
  ssize_t n;
  while ((n = read(pipeFds[0], out + got, sizeof out - 1 - static_cast<size_t>(got))) > 0) got += n;
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
  return strtol(out, nullptr, 10);
}

// One run, in seconds; negative when it went wrong.
template <typename Run>
double Time(Run run) {
  const auto start = std::chrono::steady_clock::now();
  if (!run()) return -1;
  return Seconds(std::chrono::steady_clock::now() - start);
}

// Peak resident memory, in KiB, of a child that does nothing but the open.
long PeakOfSearch(dos::Dos& dos, const std::string& dosName) {
  fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) _exit(SearchOnce(dos, dosName) ? 0 : 1);
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(argc > 1 ? argv[1] : tmp && *tmp ? tmp : "/tmp") +
                        "/patch-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    perror("mkdtemp");
    return 1;
  }
  const std::string dir = pattern;
  dos::Setup setup;
  setup.driveRoots[2] = dir;
  setup.hostCwd = dir;
  setup.dosPath = "";
  std::string error;
  std::unique_ptr<dos::Dos> dos = dos::Dos::Start(setup, error);
  if (!dos) {
    fprintf(stderr, "DOS did not start: %s\n", error.c_str());
    return 1;
  }

  struct Size {
    const char* name;
    int64_t bytes;
    int runs;
  };
  const std::vector<Size> sizes = {{"1 MiB", kMiB, 30}, {"64 MiB", 64 * kMiB, 10},
                                   {"1 GiB", 1024 * kMiB, 5}};
  printf("patch-area search: window %u bytes, id only at offset %lld, file cached; best of n\n",
         patch::PatchBufferSize, static_cast<long long>(kIdOffset));
  printf("%-8s %12s %12s %10s %16s\n", "size", "ours MB/s", "grep MB/s", "ours/grep",
         "peak RSS KiB");
  long lowestPeak = -1, highestPeak = -1;
  double lowestRatio = 1e30;
  bool failed = false;
  for (const auto& size : sizes) {
    const std::string host = dir + "/ZOV.EXE";
    if (!MakeTarget(host, size.bytes)) {
      fprintf(stderr, "cannot make the %s target in %s\n", size.name, dir.c_str());
      failed = true;
      break;
    }
    Warm(host);
    // Taken in turns, so that a slower spell of the machine falls on both alike.
    double ours = 1e30, grep = 1e30;
    for (int run = 0; run < size.runs && ours >= 0 && grep >= 0; ++run) {
      ours = std::min(ours, Time([&] { return SearchOnce(*dos, "C:\\ZOV.EXE"); }));
      grep = std::min(grep, Time([&] { return GrepCount(host) == 1; }));
    }
    const long peak = PeakOfSearch(*dos, "C:\\ZOV.EXE");
    if (ours < 0 || grep < 0 || peak < 0) {
      fprintf(stderr, "%s: a run failed (ours %s, grep %s, peak %s)\n", size.name,
              ours < 0 ? "failed" : "ok", grep < 0 ? "failed" : "ok", peak < 0 ? "failed" : "ok");
      failed = true;
      continue;
    }
    const double oursRate = static_cast<double>(size.bytes) / 1e6 / ours;
    const double grepRate = static_cast<double>(size.bytes) / 1e6 / grep;
    printf("%-8s %12.0f %12.0f %10.2f %16ld\n", size.name, oursRate, grepRate, oursRate / grepRate,
           peak);
    lowestRatio = std::min(lowestRatio, oursRate / grepRate);
    lowestPeak = lowestPeak < 0 ? peak : std::min(lowestPeak, peak);
    highestPeak = std::max(highestPeak, peak);
    std::filesystem::remove(host);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (failed) return 1;
  printf("lowest ratio %.2f (goal at least 0.75); peak RSS spread %ld KiB (goal at most 64)\n",
         lowestRatio, highestPeak - lowestPeak);
  return 0;
}
