// Throughput and memory of the patch-area search on large files, beside grep on the same
// files in the same run. Both sides are whole processes that search the same cached file and
// write their answer to a pipe: our side is patch_area_find (the installers' open-and-search
// path), grep's is `grep -c -F` of the id. The id lies only near the start, so each side reads
// the whole file. Timed in pairs, the order swapped from pair to pair so that a slower spell of
// a loaded machine falls on both alike; every pair's ratio is printed, then median and range.
// Prints figures; it asserts nothing about time.
//
// Usage: patch_search_bench [directory for the target files, default $TMPDIR or /tmp]
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const uint8_t kId[9] = {8, 'Z', 'O', 'V', 'P', 'A', 'T', 'C', 'H'};
constexpr int64_t kIdOffset = 100;
constexpr int64_t kMiB = 1024 * 1024;

// Random bytes of every value, as code and data are; the id itself cannot arise by chance
// (2^-72 per position) and grep's count shows it did not.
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

struct Finished {
  bool ok = false;      // exited with 0
  double seconds = 0;   // from before the fork until it was reaped
  long peakKiB = 0;     // its peak resident memory
  std::string output;   // what it wrote to its standard output
};

// Runs a program with its standard output on a pipe, as a shell pipeline would; LC_ALL=C so
// that grep compares bytes.
Finished Run(const std::vector<std::string>& args) {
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
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  char chunk[256];
  ssize_t n;
  while ((n = read(pipeFds[0], chunk, sizeof chunk)) > 0) result.output.append(chunk, static_cast<size_t>(n));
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

Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

void PrintLoad(const char* when) {
  double load[3] = {};
  if (getloadavg(load, 3) == 3) {
    printf("load average %s: %.2f %.2f %.2f on %ld cores\n", when, load[0], load[1], load[2],
           sysconf(_SC_NPROCESSORS_ONLN));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(argc > 1 ? argv[1] : tmp && *tmp ? tmp : "/tmp") +
                        "/patch-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    perror("patch_search_bench: mkdtemp");
    return 1;
  }
  const std::string dir = pattern;
  const std::string host = dir + "/ZOV.EXE";
  const std::string ourAnswer = std::to_string(kIdOffset) + "\n";
  const std::string id(reinterpret_cast<const char*>(kId), sizeof kId);
  const std::vector<std::string> ours = {PATCH_AREA_FIND, dir, "ZOV.EXE"};
  const std::vector<std::string> grep = {"grep", "-c", "-F", id, host};

  struct Size {
    const char* name;
    int64_t bytes;
    int pairs;
  };
  const std::vector<Size> sizes = {{"1 MiB", kMiB, 31}, {"64 MiB", 64 * kMiB, 15},
                                   {"1 GiB", 1024 * kMiB, 9}};
  PrintLoad("at start");
  printf("patch-area search against grep -c -F, whole processes, output to a pipe, file cached,\n"
         "id only at offset %lld; ratio = grep's time / ours (above 1: ours is faster)\n",
         static_cast<long long>(kIdOffset));
  struct Row {
    const char* name;
    int pairs;
    Spread ours, grep, ratio;
    long peak;
  };
  std::vector<Row> rows;
  bool failed = false;
  for (const Size& size : sizes) {
    if (!MakeTarget(host, size.bytes)) {
      fprintf(stderr, "patch_search_bench: cannot make the %s target in %s\n", size.name, dir.c_str());
      failed = true;
      break;
    }
    Warm(host);
    Run(ours);  // one untimed pair, so that both programs are cached too
    Run(grep);
    std::vector<double> ourRates, grepRates, ratios;
    long peak = 0;
    printf("%-7s ratio per pair:", size.name);
    for (int pair = 0; pair < size.pairs; ++pair) {
      Finished a, b;
      if (pair % 2 == 0) {
        a = Run(ours);
        b = Run(grep);
      } else {
        b = Run(grep);
        a = Run(ours);
      }
      if (!a.ok || a.output != ourAnswer || !b.ok || b.output != "1\n") {
        fprintf(stderr, "\npatch_search_bench: %s: a run went wrong (ours \"%s\", grep \"%s\")\n",
                size.name, a.output.c_str(), b.output.c_str());
        failed = true;
        break;
      }
      const double megabytes = static_cast<double>(size.bytes) / 1e6;
      ourRates.push_back(megabytes / a.seconds);
      grepRates.push_back(megabytes / b.seconds);
      ratios.push_back(b.seconds / a.seconds);
      peak = std::max(peak, a.peakKiB);
      printf(" %.2f", ratios.back());
    }
    printf("\n");
    if (failed) break;
    rows.push_back({size.name, size.pairs, SpreadOf(ourRates), SpreadOf(grepRates), SpreadOf(ratios), peak});
    std::filesystem::remove(host);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (failed) return 1;

  printf("\n%-7s %5s  %-22s %-22s %-18s %s\n", "size", "pairs", "ours MB/s med [range]",
         "grep MB/s med [range]", "ratio med [range]", "our peak RSS KiB");
  for (const Row& row : rows) {
    char oursText[40], grepText[40], ratioText[40];
    snprintf(oursText, sizeof oursText, "%.0f [%.0f-%.0f]", row.ours.median, row.ours.low, row.ours.high);
    snprintf(grepText, sizeof grepText, "%.0f [%.0f-%.0f]", row.grep.median, row.grep.low, row.grep.high);
    snprintf(ratioText, sizeof ratioText, "%.2f [%.2f-%.2f]", row.ratio.median, row.ratio.low,
             row.ratio.high);
    printf("%-7s %5d  %-22s %-22s %-18s %ld\n", row.name, row.pairs, oursText, grepText, ratioText,
           row.peak);
  }
  long lowestPeak = rows.front().peak, highestPeak = rows.front().peak;
  for (const Row& row : rows) {
    lowestPeak = std::min(lowestPeak, row.peak);
    highestPeak = std::max(highestPeak, row.peak);
  }
  printf("1 GiB median ratio %.2f (goal at least 1.00); our peak RSS spread over the sizes %ld KiB "
         "(goal at most 64)\n",
         rows.back().ratio.median, highestPeak - lowestPeak);
  PrintLoad("at end");
  return 0;
}
