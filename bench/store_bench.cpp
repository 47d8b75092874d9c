// The time of a store beside its floor: `zovcfg --set TopRuler=Y` (then =N, turn about) on the
// sample BBS's ZOV.EXE, named by --target, against store_floor, a small C program that opens
// the same file, reads the 432 bytes of the block, writes them back and flushes them once.
// Both are whole processes, timed in pairs with the order swapped from pair to pair; every
// pair's ratio (ours / the floor, goal at most 1.2) is printed, then median and range.
//
// Usage: store_bench [folder for the sample BBS, default $TMPDIR or /tmp]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_setup.h"
#include "bench/process_runs.h"
#include "tests/support/sample_bbs.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr char kName[] = "store_bench";
const uint8_t kId[9] = {8, 'Z', 'O', 'V', 'P', 'A', 'T', 'C', 'H'};
constexpr int kRecordSize = 432;
constexpr int kPairs = 61;

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = bench::MakeWorkFolder(
      argc, argv, kName,
      "Times zovcfg --set of one value beside an open-pread-pwrite-fdatasync floor.");
  testsupport::MakeSampleBbs(dir);
  const std::string target = dir + "/BBS/ZOV.EXE";
  const testsupport::Bytes image = testsupport::ReadFile(target);
  const auto id = std::search(image.begin(), image.end(), std::begin(kId), std::end(kId));
  if (id == image.end()) {
    fprintf(stderr, "%s: no block in %s\n", kName, target.c_str());
    return 1;
  }
  const std::string offset = std::to_string(id - image.begin());

  // Its own drive and no emulator configuration but the one the variables give.
  const bench::Surroundings around{
      {{"DOSDRIVE_C", dir}, {"DOSPATH", "C:\\BBS"}, {"HOME", dir}, {"XDG_CONFIG_HOME", dir}}, dir};
  int turn = 0;
  const auto ours = [&] {
    const char* value = turn++ % 2 == 0 ? "TopRuler=Y" : "TopRuler=N";
    return bench::Run({ZOVCFG_BINARY, "--set", value, "--target", target}, around);
  };
  const auto floor = [&] {
    return bench::Run({STORE_FLOOR, target, offset, std::to_string(kRecordSize)}, around);
  };

  bench::PrintLoad("at start");
  printf(
      "zovcfg --set of one value against the open-pread-pwrite-fdatasync floor, whole processes,\n"
      "%s on %s; ratio = ours / the floor (goal at most 1.20)\n",
      target.c_str(), bench::FileSystemOf(dir).c_str());
  ours();  // one untimed pair, so that both programs and the file are cached
  floor();
  std::vector<double> ourMs, floorMs, ratios;
  printf("ratio per pair:");
  for (int pair = 0; pair < kPairs; ++pair) {
    bench::Finished a, b;
    if (pair % 2 == 0) {
      a = ours();
      b = floor();
    } else {
      b = floor();
      a = ours();
    }
    if (!a.ok || !b.ok) {
      fprintf(stderr, "\n%s: a run went wrong (ours %s, the floor %s)\n", kName,
              a.ok ? "ok" : "failed", b.ok ? "ok" : "failed");
      return 1;
    }
    ourMs.push_back(a.seconds * 1e3);
    floorMs.push_back(b.seconds * 1e3);
    ratios.push_back(a.seconds / b.seconds);
    printf(" %.2f", ratios.back());
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  printf("\n%5s  %-24s %-24s %s\n", "pairs", "ours ms, med [range]", "floor ms, med [range]",
         "ratio med [range]");
  printf("%5d  %-24s %-24s %s\n", kPairs, bench::Text(bench::SpreadOf(ourMs), "%.2f").c_str(),
         bench::Text(bench::SpreadOf(floorMs), "%.2f").c_str(),
         bench::Text(bench::SpreadOf(ratios), "%.2f").c_str());
  bench::PrintLoad("at end");
  return 0;
}
