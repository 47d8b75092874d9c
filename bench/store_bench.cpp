// The time of a store beside its floor: `zovcfg --set TopRuler=Y` (then =N, turn about) on the
// sample BBS's ZOV.EXE, named by --target, against store_floor, a small C program that opens
// the same file, reads the 432 bytes of the block, writes them back and flushes them once.
// Beside them `git config --file` sets one value in a file of its own, as the tool a sysop
// would compare a settings change with. All are whole processes, timed in rounds with the order
// turned from round to round; every round's ratio (ours / the floor, goal at most 1.2) is
// printed, then median and range of each figure and of ours / git config.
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
  const std::string gitConfig = dir + "/settings.gitconfig";
  const auto git = [&] {
    return bench::Run(
        {"git", "config", "--file", gitConfig, "zov.topruler", turn % 2 == 0 ? "Y" : "N"}, around);
  };

  bench::PrintLoad("at start");
  printf(
      "zovcfg --set of one value against the open-pread-pwrite-fdatasync floor, whole processes,\n"
      "%s on %s; ratio = ours / the floor (goal at most 1.20)\n",
      target.c_str(), bench::FileSystemOf(dir).c_str());
  ours();  // one untimed round, so that the programs and the files are cached
  floor();
  git();
  std::vector<double> ourMs, floorMs, gitMs, ratios, gitRatios;
  printf("ratio per round:");
  for (int round = 0; round < kPairs; ++round) {
    bench::Finished runs[3];
    for (int i = 0; i < 3; ++i) {
      const int which = (round + i) % 3;
      runs[which] = which == 0 ? ours() : which == 1 ? floor() : git();
    }
    if (!runs[0].ok || !runs[1].ok || !runs[2].ok) {
      fprintf(stderr, "\n%s: a run went wrong (ours %s, the floor %s, git config %s)\n", kName,
              runs[0].ok ? "ok" : "failed", runs[1].ok ? "ok" : "failed",
              runs[2].ok ? "ok" : "failed");
      return 1;
    }
    ourMs.push_back(runs[0].seconds * 1e3);
    floorMs.push_back(runs[1].seconds * 1e3);
    gitMs.push_back(runs[2].seconds * 1e3);
    ratios.push_back(runs[0].seconds / runs[1].seconds);
    gitRatios.push_back(runs[0].seconds / runs[2].seconds);
    printf(" %.2f", ratios.back());
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  printf("\n%6s  %-22s %-22s %-22s %-18s %s\n", "rounds", "ours ms, med [range]",
         "floor ms, med [range]", "git config ms", "ours / floor", "ours / git config");
  printf("%6d  %-22s %-22s %-22s %-18s %s\n", kPairs,
         bench::Text(bench::SpreadOf(ourMs), "%.2f").c_str(),
         bench::Text(bench::SpreadOf(floorMs), "%.2f").c_str(),
         bench::Text(bench::SpreadOf(gitMs), "%.2f").c_str(),
         bench::Text(bench::SpreadOf(ratios), "%.2f").c_str(),
         bench::Text(bench::SpreadOf(gitRatios), "%.2f").c_str());
  bench::PrintLoad("at end");
  return 0;
}
