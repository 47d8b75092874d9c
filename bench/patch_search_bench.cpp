// Throughput and memory of the patch-area search on large files, beside grep on the same
// files in the same run. Both sides are whole processes that search the same cached file and
// write their answer to a pipe: our side is patch_area_find (the installers' open-and-search
// path), grep's is `grep -c -F` of the id. The id lies only near the start, so each side reads
// the whole file. Timed in pairs, the order swapped from pair to pair so that a slower spell of
// a loaded machine falls on both alike; every pair's ratio is printed, then median and range.
// Beside dd reading the same file in 1 MiB blocks, the floor of any search that reads it all,
// in pairs of their own. Last, our peak memory on the smallest and on the largest file, taken in
// turns. Prints figures; it asserts nothing about time.
//
// Usage: patch_search_bench [folder for the target files, default $TMPDIR or /tmp]
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_setup.h"
#include "bench/process_runs.h"

namespace {

using bench::Finished;
using bench::Run;
using bench::Spread;
using bench::SpreadOf;
using bench::Text;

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

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = bench::MakeWorkFolder(
      argc, argv, "patch_search_bench",
      "Times the patch-area search beside grep -c -F on 1 MiB, 64 MiB and 1 GiB files.");
  const std::string ourAnswer = std::to_string(kIdOffset) + "\n";
  const std::string id(reinterpret_cast<const char*>(kId), sizeof kId);
  const auto ours = [&](const std::string& name) {
    return std::vector<std::string>{PATCH_AREA_FIND, dir, name};
  };
  const auto grep = [&](const std::string& name) {
    return std::vector<std::string>{"grep", "-c", "-F", id, dir + "/" + name};
  };
  // The floor: reading the file through in 1 MiB blocks and nothing else.
  const auto dd = [&](const std::string& name) {
    return std::vector<std::string>{"dd", "if=" + dir + "/" + name, "of=/dev/null", "bs=1M",
                                    "status=none"};
  };
  // Two programs timed one after the other, the first one first in even pairs.
  const auto timePair = [](const std::vector<std::string>& x, const std::vector<std::string>& y,
                           int pair, Finished& a, Finished& b) {
    if (pair % 2 == 0) {
      a = Run(x);
      b = Run(y);
    } else {
      b = Run(y);
      a = Run(x);
    }
  };

  struct Size {
    const char* name;
    const char* file;  // a DOS name
    int64_t bytes;
    int pairs;
    Spread ours, grep, ratio, ddRatio;
  };
  std::vector<Size> sizes = {{"1 MiB", "SIZE1.EXE", kMiB, 31, {}, {}, {}, {}},
                             {"64 MiB", "SIZE64.EXE", 64 * kMiB, 15, {}, {}, {}, {}},
                             {"1 GiB", "SIZE1024.EXE", 1024 * kMiB, 15, {}, {}, {}, {}}};
  bench::PrintLoad("at start");
  printf(
      "patch-area search against grep -c -F, whole processes, output to a pipe, file cached,\n"
      "id only at offset %lld; ratio = grep's time / ours (above 1: ours is faster);\n"
      "beside dd bs=1M reading the file, in pairs of their own: ours / dd's time\n",
      static_cast<long long>(kIdOffset));
  const auto wrong = [&](const char* what, const Finished& a, const Finished& b) {
    fprintf(stderr, "\npatch_search_bench: %s: a run went wrong (ours \"%s\", the other \"%s\")\n",
            what, a.output.c_str(), b.output.c_str());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    exit(1);
  };
  for (Size& size : sizes) {
    const std::string host = dir + "/" + size.file;
    if (!MakeTarget(host, size.bytes)) {
      fprintf(stderr, "patch_search_bench: cannot make the %s target in %s\n", size.name,
              dir.c_str());
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
      return 1;
    }
    Warm(host);
    Run(ours(size.file));  // one untimed pair, so that both programs are cached too
    Run(grep(size.file));
    Run(dd(size.file));
    std::vector<double> ourRates, grepRates, ratios, ddRatios;
    printf("%-7s grep / ours, ours / dd per pair:", size.name);
    for (int pair = 0; pair < size.pairs; ++pair) {
      Finished a, b, c, d;
      timePair(ours(size.file), grep(size.file), pair, a, b);
      if (!a.ok || a.output != ourAnswer || !b.ok || b.output != "1\n") wrong(size.name, a, b);
      timePair(ours(size.file), dd(size.file), pair, c, d);
      if (!c.ok || c.output != ourAnswer || !d.ok) wrong(size.name, c, d);
      const double megabytes = static_cast<double>(size.bytes) / 1e6;
      ourRates.push_back(megabytes / a.seconds);
      grepRates.push_back(megabytes / b.seconds);
      ratios.push_back(b.seconds / a.seconds);
      ddRatios.push_back(c.seconds / d.seconds);
      printf(" %.2f,%.2f", ratios.back(), ddRatios.back());
    }
    printf("\n");
    size.ours = SpreadOf(ourRates);
    size.grep = SpreadOf(grepRates);
    size.ratio = SpreadOf(ratios);
    size.ddRatio = SpreadOf(ddRatios);
  }

  // Memory: our search of the smallest and of the largest file, taken in turns while both are
  // cached, so that whatever else the machine does falls on both alike.
  std::vector<double> smallPeaks, largePeaks;
  for (int pair = 0; pair < 15; ++pair) {
    const Finished small = Run(ours(sizes.front().file));
    const Finished large = Run(ours(sizes.back().file));
    if (!small.ok || small.output != ourAnswer || !large.ok || large.output != ourAnswer) {
      wrong("memory", small, large);
    }
    smallPeaks.push_back(static_cast<double>(small.peakKiB));
    largePeaks.push_back(static_cast<double>(large.peakKiB));
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);

  printf("\n%-7s %5s  %-22s %-22s %-20s %s\n", "size", "pairs", "ours MB/s med [range]",
         "grep MB/s med [range]", "grep/ours med [range]", "ours/dd med [range]");
  for (const Size& size : sizes) {
    printf("%-7s %5d  %-22s %-22s %-20s %s\n", size.name, size.pairs,
           Text(size.ours, "%.0f").c_str(), Text(size.grep, "%.0f").c_str(),
           Text(size.ratio, "%.2f").c_str(), Text(size.ddRatio, "%.2f").c_str());
  }
  const Spread small = SpreadOf(smallPeaks), large = SpreadOf(largePeaks);
  printf("our peak RSS KiB, 15 runs each in turns: 1 MiB %s, 1 GiB %s\n",
         Text(small, "%.0f").c_str(), Text(large, "%.0f").c_str());
  printf(
      "1 GiB median ratio to grep %.2f (goal at least 1.00), to dd %.2f (goal at most 1.20); "
      "median peak RSS 1 GiB less 1 MiB %+.0f KiB (goal within 64, at most 6144 in all)\n",
      sizes.back().ratio.median, sizes.back().ddRatio.median, large.median - small.median);
  bench::PrintLoad("at end");
  return 0;
}
