// The search for the id: generated files with ids, partial ids and look-alikes at chosen
// places, each checked against a hand-worked answer and against the reference search.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/patch/patch_machine.h"
#include "tests/support/in_child.h"
#include "tests/support/step_codes.h"
#include "tests/support/system_call_filter.h"

namespace {

using patchtest::Machine;
using patchtest::ReferenceSearch;
using patchtest::ZovIdBytes;
using testsupport::Bytes;

Bytes Prefix(size_t count) { return Bytes(ZovIdBytes().begin(), ZovIdBytes().begin() + count); }
Bytes Suffix(size_t count) { return Bytes(ZovIdBytes().end() - count, ZovIdBytes().end()); }
Bytes OtherId() { return testsupport::IdBytes(testsupport::ZokId); }
Bytes LowerCaseId() { return Bytes{8, 'z', 'o', 'v', 'p', 'a', 't', 'c', 'h'}; }

struct Placement {
  size_t offset;
  Bytes bytes;
};

struct SearchCase {
  std::string name;
  size_t size;
  std::vector<Placement> placements;
  int64_t expected;  // offset of the id delivered, -1: not found
};

constexpr size_t kSize = 20000;
constexpr size_t kFirstBorder = kSize - 4096;          // start of the last window: 15904
constexpr size_t kSecondBorder = kFirstBorder - 4087;  // start of the one before: 11817

std::vector<SearchCase> SearchCases() {
  const Bytes id = ZovIdBytes();
  std::vector<SearchCase> cases = {
      {"EmptyFile", 0, {}, -1},
      {"ShorterThanTheId", 5, {}, -1},
      {"OnlyAPrefixOfTheId", 8, {{0, Prefix(8)}}, -1},
      {"FileIsExactlyTheId", 9, {{0, id}}, 0},
      {"NoId", kSize, {}, -1},
      {"IdAtZero", kSize, {{0, id}}, 0},
      {"ShortFileOneWindow", 3000, {{1234, id}}, 1234},
      {"ShortFileIdAtItsEnd", 3000, {{2991, id}}, 2991},
      {"WindowSizedFileIdAtZero", 4096, {{0, id}}, 0},
      {"WindowSizedFileIdAtEnd", 4096, {{4087, id}}, 4087},
      {"OneByteOverWindowIdAtZero", 4097, {{0, id}}, 0},
      {"OneByteOverWindowIdAtOne", 4097, {{1, id}}, 1},
      {"IdEndsTheFile", kSize, {{kSize - 9, id}}, kSize - 9},
      {"IdStartsTheLastWindow", kSize, {{kFirstBorder, id}}, kFirstBorder},
      {"IdEndsRightBeforeTheLastWindow", kSize, {{kFirstBorder - 9, id}}, kFirstBorder - 9},
      {"IdStraddlesTheSecondBorder", kSize, {{kSecondBorder - 5, id}}, kSecondBorder - 5},
      {"ReachingStart8179At4079", 8179, {{4079, id}}, 4079},
      {"ReachingStart8179At4080", 8179, {{4080, id}}, 4080},
      {"ReachingStart8179At4080And4090", 8179, {{4080, id}, {4090, id}}, 4090},
      {"TwoIdsInTheLastWindowLowerWins",
       kSize,
       {{kSize - 100, id}, {kSize - 4000, id}},
       kSize - 4000},
      {"TwoIdsTenThousandApartLaterWins",
       kSize,
       {{kSize - 500, id}, {kSize - 10500, id}},
       kSize - 500},
      {"StraddlingIdLosesToOneInTheLastWindow",
       kSize,
       {{kFirstBorder - 4, id}, {kFirstBorder + 1000, id}},
       kFirstBorder + 1000},
      {"TwoIdsInTheSecondWindowLowerWins",
       kSize,
       {{kFirstBorder - 4, id}, {kFirstBorder - 3000, id}},
       kFirstBorder - 3000},
      {"PrefixEndsTheFile", kSize, {{kSize - 8, Prefix(8)}, {50, id}}, 50},
      {"PrefixEndsAtTheLastWindow", kSize, {{kFirstBorder - 8, Prefix(8)}, {50, id}}, 50},
      {"SuffixStartsTheLastWindow", kSize, {{kFirstBorder, Suffix(8)}, {50, id}}, 50},
      {"PrefixAcrossTheLastWindowBorder", kSize, {{kFirstBorder - 4, Prefix(8)}, {50, id}}, 50},
      {"PrefixAcrossTheSecondBorder", kSize, {{kSecondBorder - 3, Prefix(7)}, {50, id}}, 50},
      {"PrefixRightBeforeAnId", kSize, {{7000, Prefix(5)}, {7005, id}}, 7005},
      {"OtherProgramsIdIsNotOurs", kSize, {{kSize - 100, OtherId()}}, -1},
      {"LetterCaseCounts", kSize, {{kSize - 100, LowerCaseId()}}, -1},
      {"LookAlikesThenTheId",
       kSize,
       {{kSize - 100, OtherId()}, {kSize - 200, LowerCaseId()}, {5000, id}},
       5000},
      {"IdNearTheStartOfAMegabyte", 1000000, {{3, id}}, 3},
  };
  // The id's first byte 1 to 8 bytes before the last window: it lies whole only in the
  // window before, which must find it.
  for (size_t before = 1; before <= 8; ++before) {
    cases.push_back({"IdStraddlesTheLastWindowBy" + std::to_string(before),
                     kSize,
                     {{kFirstBorder - before, id}},
                     static_cast<int64_t>(kFirstBorder - before)});
  }
  return cases;
}

Bytes Build(const SearchCase& c) {
  Bytes file = testsupport::MakeFiller(c.size, static_cast<uint32_t>(c.size));
  for (const auto& placement : c.placements)
    testsupport::Place(file, placement.offset, placement.bytes);
  return file;
}

// Opens the file with the id, checks every answer the open gives against expected and that
// the file was left as it was.
void ExpectSearch(Machine& machine, const Bytes& file, const Bytes& id, int64_t expected) {
  const std::string host = machine.Host("ZOV.EXE");
  testsupport::WriteFile(host, file);
  testsupport::SetMtime(host, 1000000000);
  patch::PatchFile patchFile(*machine.dos);
  const failure::Status opening = patchFile.OpenPatchFile(
      Machine::Dos("ZOV.EXE"), patch::StampSystem, id.data(), static_cast<uint16_t>(id.size()));
  const bool opened = opening.ok();
  ASSERT_EQ(opened, expected >= 0);
  if (!opened) {
    EXPECT_EQ(testsupport::CodeOf(opening), patch::StatusIdNotFound);
  } else {
    EXPECT_EQ(testsupport::CodeOf(opening), 0);
    EXPECT_EQ(patchFile.PatchAreaOffset(), expected);
    Bytes found(id.size());
    EXPECT_EQ(
        testsupport::CodeOf(patchFile.LoadPatchBlock(static_cast<int32_t>(expected), found.data(),
                                                     static_cast<uint16_t>(found.size()))),
        0);
    EXPECT_EQ(found, id);
    EXPECT_EQ(testsupport::CodeOf(patchFile.ClosePatchFile()), 0);
  }
  EXPECT_EQ(testsupport::ReadFile(host), file);
  EXPECT_EQ(testsupport::MtimeNs(host), int64_t{1000000000} * 1000000000);
}

TEST(PatchSearch, FindsTheIdTheWindowRuleDelivers) {
  Machine machine;
  for (const auto& c : SearchCases()) {
    SCOPED_TRACE(c.name);
    const Bytes file = Build(c);
    ASSERT_EQ(ReferenceSearch(file, ZovIdBytes()), c.expected) << "reference search disagrees";
    ExpectSearch(machine, file, ZovIdBytes(), c.expected);
  }
}

// Every start position around each window border, alone and with a second id elsewhere.
TEST(PatchSearch, AgreesWithTheReferenceAroundEveryBorder) {
  Machine machine;
  for (const size_t size : {4097u, 4105u, 4106u, 8178u, 8179u, 8183u, 12270u, 14000u}) {
    std::vector<size_t> borders;
    for (size_t start = size > 4096 ? size - 4096 : 0; start > 0;
         start = start > 4087 ? start - 4087 : 0) {
      borders.push_back(start);
    }
    for (const size_t border : borders) {
      for (size_t at = border >= 12 ? border - 12 : 0; at <= border + 3 && at + 9 <= size; ++at) {
        for (const size_t second : {size_t{0}, size - 9, border + 4, size / 3}) {
          SCOPED_TRACE("size " + std::to_string(size) + " id at " + std::to_string(at) +
                       " second at " + std::to_string(second));
          Bytes file = testsupport::MakeFiller(size, 3);
          testsupport::Place(file, at, ZovIdBytes());
          if (second + 9 <= at || second >= at + 9) testsupport::Place(file, second, ZovIdBytes());
          const int64_t expected = ReferenceSearch(file, ZovIdBytes());
          ASSERT_GE(expected, 0);
          ExpectSearch(machine, file, ZovIdBytes(), expected);
        }
      }
    }
  }
}

// The file is looked at in large blocks from its end and the windows are walked inside them;
// a window that reaches past its block's start must still hold adjacent bytes. Read into
// memory, a block ends where the window that did not fit in the one before ends, so the n-th
// block begins up to n windows before n blocks from the end; through a view of the file, the
// blocks begin on whole multiples of the block size, and the bytes behind each are kept from
// the one before. Every id start across each window border near where a block may begin, and
// across each block edge of a view, alone and with an earlier id that must lose, for files
// that end just short of a block, on one, just past one, and across several.
struct BlockCase {
  size_t size;
  size_t at;        // the id
  bool earlierToo;  // a second id at 50, which must lose
};

std::vector<BlockCase> BlockCases() {
  const size_t block = patch::SearchBlockSize;
  std::vector<BlockCase> cases;
  const auto around = [&](size_t size, size_t place, size_t before, size_t after) {
    for (size_t at = place >= before ? place - before : 0; at <= place + after && at + 9 <= size;
         ++at) {
      cases.push_back({size, at, at % 2 == 1 && at > 4096});
    }
  };
  for (const size_t size : {block - 1, block + 1, 2 * block, 2 * block + 4087, 3 * block + 5000}) {
    std::vector<size_t> borders;
    for (size_t start = size - 4096; start > 0; start = start > 4087 ? start - 4087 : 0) {
      borders.push_back(start);
    }
    borders.push_back(0);
    for (size_t blocks = 1; blocks * block <= size + 4096; ++blocks) {
      const int64_t nearest = static_cast<int64_t>(size) - static_cast<int64_t>(blocks * block);
      const int64_t farthest = nearest - static_cast<int64_t>(blocks * 4096);
      for (const size_t border : borders) {
        const auto at64 = static_cast<int64_t>(border);
        if (at64 < farthest - 4096 || at64 > nearest + 4096) continue;
        around(size, border, 10, 1);
      }
    }
    for (size_t edge = block; edge < size; edge += block) around(size, edge, 12, 3);
  }
  return cases;
}

// The file of a block case; filler is kept from case to case while the size stays.
Bytes BlockCaseFile(const BlockCase& c, Bytes& filler) {
  if (filler.size() != c.size) filler = testsupport::MakeFiller(c.size, 11);
  Bytes file = filler;
  testsupport::Place(file, c.at, ZovIdBytes());
  if (c.earlierToo) testsupport::Place(file, 50, ZovIdBytes());
  return file;
}

TEST(PatchSearch, AgreesWithTheReferenceAroundTheBlocks) {
  Machine machine;
  Bytes filler;
  for (const BlockCase& c : BlockCases()) {
    SCOPED_TRACE("size " + std::to_string(c.size) + " id at " + std::to_string(c.at));
    const Bytes file = BlockCaseFile(c, filler);
    ASSERT_EQ(ReferenceSearch(file, ZovIdBytes()), static_cast<int64_t>(c.at));
    ExpectSearch(machine, file, ZovIdBytes(), static_cast<int64_t>(c.at));
  }
}

// Where the host gives no view of the file (Windows, a file system that cannot map files),
// the blocks are read into memory: the same answers. A child refuses every view.
TEST(PatchSearch, AgreesWithTheReferenceAroundTheBlocksReadIntoMemory) {
  if (testsupport::FilterArch == 0) GTEST_SKIP() << "no system-call filter for this processor";
  Machine machine;
  const std::string report = testsupport::InChild([&] {
    if (!testsupport::RefuseFileViews()) return std::string("no filter");
    // What each search delivers, -1 for none, for the parent to check.
    std::vector<int64_t> found;
    Bytes filler;
    for (const BlockCase& c : BlockCases()) {
      testsupport::WriteFile(machine.Host("ZOV.EXE"), BlockCaseFile(c, filler));
      patch::PatchFile patchFile(*machine.dos);
      const bool opened =
          patchFile
              .OpenPatchFile(Machine::Dos("ZOV.EXE"), patch::StampSystem, ZovIdBytes().data(), 9)
              .ok();
      found.push_back(opened ? patchFile.PatchAreaOffset() : -1);
      if (opened) (void)patchFile.ClosePatchFile();
    }
    return std::string(reinterpret_cast<const char*>(found.data()), found.size() * sizeof(int64_t));
  });
  const std::vector<BlockCase> cases = BlockCases();
  ASSERT_EQ(report.size(), cases.size() * sizeof(int64_t)) << report;
  std::vector<int64_t> found(cases.size());
  std::memcpy(found.data(), report.data(), report.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(found[i], static_cast<int64_t>(cases[i].at))
        << "size " << cases[i].size << " id at " << cases[i].at;
  }
}

// A search in a child process whose positioned reads fail with EIO where the rule says: the
// kernel's system-call filter makes a read error happen exactly where a test wants it.
struct FailingReads {
  const char* name;
  int argument;        // of pread64: 2 the count, 3 the offset (both below 4 GiB here)
  uint32_t threshold;  // a read fails when that argument is above it (count) or below it (offset)
};

using testsupport::FilterArch;

struct Outcome {
  bool opened;
  int32_t offset;
  uint16_t status;
};

Outcome SearchWithFailingReads(Machine& machine, const Bytes& file, const FailingReads& rule) {
  testsupport::WriteFile(machine.Host("ZOV.EXE"), file);
  const std::string report = testsupport::InChild([&] {
    // A count above the threshold fails; an offset from the threshold on passes. The jumps
    // skip 0 or 1 instructions: to the failure right behind, or past it to the allowing one.
    const bool byCount = rule.argument == 2;
    const uint8_t ifAbove = byCount ? 0 : 1, ifNot = byCount ? 1 : 0;
    Outcome outcome{false, -1, 0xFFFF};
    // A view of the file would see its bytes whatever the filter says of reads.
    if (testsupport::RefuseFileViews() &&
        testsupport::FilterSystemCall(
            SYS_pread64,
            {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, testsupport::FilterArgumentLow(rule.argument)),
             BPF_JUMP(BPF_JMP | (byCount ? BPF_JGT : BPF_JGE) | BPF_K, rule.threshold, ifAbove,
                      ifNot),
             BPF_STMT(BPF_RET | BPF_K, testsupport::FilterFailWithEio),
             BPF_STMT(BPF_RET | BPF_K, testsupport::FilterAllow)})) {
      patch::PatchFile patchFile(*machine.dos);
      const failure::Status opening = patchFile.OpenPatchFile(
          Machine::Dos("ZOV.EXE"), patch::StampSystem, ZovIdBytes().data(), 9);
      outcome.opened = opening.ok();
      outcome.offset = patchFile.PatchAreaOffset();
      outcome.status = testsupport::CodeOf(opening);
      if (outcome.opened) (void)patchFile.ClosePatchFile();
    }
    return std::string(reinterpret_cast<const char*>(&outcome), sizeof outcome);
  });
  Outcome outcome{false, -1, 0xFFFF};
  EXPECT_EQ(report.size(), sizeof outcome) << "the child failed: " << report;
  if (report.size() == sizeof outcome) std::memcpy(&outcome, report.data(), sizeof outcome);
  return outcome;
}

// A block that cannot be read is read again window by window, so that a read error decides only
// where the window-by-window search would meet it: an id found before the unreadable part is
// found, one beyond it gives the read error (31, EIO), as without blocks.
TEST(PatchSearch, ReadErrorsShowWhereWindowByWindowReadsMeetThem) {
  if (FilterArch == 0) GTEST_SKIP() << "no system-call filter for this processor here";
  Machine machine;
  const size_t block = patch::SearchBlockSize;
  const size_t size = 3 * block + 5000;
  const uint32_t unreadableBelow = static_cast<uint32_t>(size - block - 100000);
  const FailingReads noBlocks{"no read larger than a window", 2, patch::PatchBufferSize};
  const FailingReads noStart{"nothing below the second block's middle", 3, unreadableBelow};
  const FailingReads nothing{"no read at all", 3, static_cast<uint32_t>(size)};
  struct ErrorCase {
    std::string name;
    FailingReads rule;
    std::vector<size_t> ids;
  };
  const std::vector<ErrorCase> cases = {
      {"IdNearTheEnd", noBlocks, {size - 100}},
      {"IdAcrossTheFirstBlockBorder", noBlocks, {size - block - 4}},
      {"IdNearTheStart", noBlocks, {50}},
      {"NoId", noBlocks, {}},
      {"IdAboveTheUnreadablePart", noStart, {unreadableBelow + 5000}},
      {"IdAboveAndOneBelow", noStart, {unreadableBelow + 5000, 50}},
      {"IdJustAboveTheUnreadablePart", noStart, {unreadableBelow + 4200}},
      {"IdJustBelowTheUnreadablePart", noStart, {unreadableBelow - 20}},
      {"IdOnlyBelow", noStart, {50}},
      {"NoIdAndAnUnreadablePart", noStart, {}},
      {"NothingReadable", nothing, {size - 100}},
  };
  const Bytes filler = testsupport::MakeFiller(size, 21);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + ", " + c.rule.name);
    Bytes file = filler;
    for (const size_t at : c.ids) testsupport::Place(file, at, ZovIdBytes());
    const int64_t readableFrom = c.rule.argument == 3 ? c.rule.threshold : 0;
    const int64_t expected = ReferenceSearch(file, ZovIdBytes(), 4096, readableFrom);
    const Outcome outcome = SearchWithFailingReads(machine, file, c.rule);
    EXPECT_EQ(outcome.opened, expected >= 0);
    EXPECT_EQ(outcome.offset, expected >= 0 ? expected : 0);
    EXPECT_EQ(outcome.status, expected >= 0    ? 0
                              : expected == -1 ? patch::StatusIdNotFound
                                               : dos::ErrGeneralFailure);
  }
}

// Ids of other lengths move the window borders: the step is the window less the id.
TEST(PatchSearch, IdsOfOtherLengths) {
  Machine machine;
  constexpr size_t kBlock = patch::SearchBlockSize;
  Bytes longId = testsupport::MakeFiller(4095, 99);
  longId[0] = 8;  // a byte the filler never holds, so the id occurs only where placed
  struct LengthCase {
    std::string name;
    Bytes id;
    size_t size;
    std::vector<size_t> at;
  };
  const std::vector<LengthCase> cases = {
      {"OneByte", Bytes{8}, kSize, {kFirstBorder - 1, 70}},
      {"OneByteAtTheBorder", Bytes{8}, kSize, {kFirstBorder, 70}},
      {"TwoBytes", Bytes{8, 'Z'}, kSize, {kFirstBorder - 1, 70}},
      {"WindowLessOne", longId, 6000, {100}},
      {"WindowLessOneAtTheEnd", longId, 8190, {8190 - 4095}},
      {"WindowLessOneInOneWindowFile", longId, 4095, {0}},
      // Across the edge of a block that a view of the file begins on whole megabytes.
      {"WindowLessOneAcrossABlockEdge", longId, 2 * kBlock + 100, {kBlock - 2000, 70}},
      {"OneByteRightAtABlockEdge", Bytes{8}, 2 * kBlock + 100, {kBlock, 70}},
      {"OneByteRightBeforeABlockEdge", Bytes{8}, 2 * kBlock + 100, {kBlock - 1, 70}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = testsupport::MakeFiller(c.size, 5);
    for (const size_t at : c.at) testsupport::Place(file, at, c.id);
    const int64_t expected = ReferenceSearch(file, c.id);
    ASSERT_EQ(expected, static_cast<int64_t>(c.at.front()));
    ExpectSearch(machine, file, c.id, expected);
  }
}

TEST(FindId, ComparesOnlyWhatLiesInTheStretch) {
  const Bytes id = ZovIdBytes();
  Bytes data = testsupport::MakeFiller(64, 1);
  testsupport::Place(data, 40, id);
  testsupport::Place(data, 20, Prefix(8));
  struct FindCase {
    std::string name;
    int32_t n;
    uint16_t idLength;
    int32_t expected;
  };
  const std::vector<FindCase> cases = {
      {"Whole", 64, 9, 40},
      {"StretchEndsWithTheId", 49, 9, 40},
      {"StretchCutsTheIdsLastByte", 48, 9, -1},
      {"StretchShorterThanTheId", 8, 9, -1},
      {"NoBytes", 0, 9, -1},
      {"EmptyId", 64, 0, -1},
      {"PrefixIsFoundAsAShorterId", 64, 8, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(patch::FindId(data.data(), c.n, id.data(), c.idLength), c.expected);
  }
}

// Every start position and stretch length around the blocks the scan tests at once, with
// near misses (the first two bytes, all but the last byte) scattered in front of the id; by
// every scan this processor can run, the one for processors without vector registers too.
TEST(FindId, FindsTheLowestWholeIdAtEveryPosition) {
  const Bytes id = ZovIdBytes();
  Bytes almost = Prefix(8);
  almost.push_back('X');  // so that the filler cannot complete it
  const struct {
    const char* name;
    patch::IdScan scan;
  } scans[] = {{"portable", patch::IdScan::Portable},
               {"AVX2", patch::IdScan::Avx2},
               {"AVX-512", patch::IdScan::Avx512}};
  for (const auto& scan : scans) {
    if (!patch::IdScanAvailable(scan.scan)) continue;
    SCOPED_TRACE(scan.name);
    const auto find = [&](const uint8_t* data, int32_t n, const uint8_t* bytes, uint16_t length) {
      const int32_t found = patch::FindIdWith(scan.scan, data, n, bytes, length);
      EXPECT_EQ(found, patch::FindId(data, n, bytes, length));
      return found;
    };
    for (const int32_t decoyStep : {0, 11}) {
      for (int32_t n = 9; n <= 200; ++n) {
        for (int32_t at = 0; at + 9 <= n; ++at) {
          Bytes data = testsupport::MakeFiller(static_cast<size_t>(n), static_cast<uint32_t>(at));
          for (int32_t decoy = 0; decoyStep > 0 && decoy + 9 <= at; decoy += decoyStep) {
            testsupport::Place(data, static_cast<size_t>(decoy), decoy % 2 ? Prefix(2) : almost);
          }
          testsupport::Place(data, static_cast<size_t>(at), id);
          ASSERT_EQ(find(data.data(), n, id.data(), 9), at) << "n " << n;
          // Cut short by one byte, the stretch no longer holds the id when it ends it.
          const int32_t shorter = find(data.data(), n - 1, id.data(), 9);
          ASSERT_EQ(shorter, at + 9 == n ? -1 : at) << "n " << n - 1;
        }
      }
    }
  }
}

// A target cut shorter while it is searched, at many moments and to many sizes: the search
// meets a short read (or, cut only behind where it has got to, finds the id), and never ends
// the program with the signal the host raises for bytes of a view that are gone. In a child,
// so that such a signal is a failure rather than the end of the tests.
TEST(PatchSearch, ATargetCutShortUnderTheSearchGivesAShortRead) {
  Machine machine;
  const size_t size = 16 * patch::SearchBlockSize;
  Bytes file = testsupport::MakeFiller(size, 31);
  testsupport::Place(file, 100, ZovIdBytes());
  const std::string host = machine.Host("ZOV.EXE");
  const std::string report = testsupport::InChild([&] {
    std::string wrong;
    int cutUnder = 0;
    for (int round = 0; round < 32; ++round) {
      testsupport::WriteFile(host, file);
      // Page-aligned and not, from just behind the id to just short of the end.
      const off_t cutTo =
          static_cast<off_t>(4096 + (static_cast<size_t>(round) * 524309) % (size - 8192));
      std::thread cutter([&] {
        std::this_thread::sleep_for(std::chrono::microseconds(round % 8 * 150));
        (void)!truncate(host.c_str(), cutTo);
      });
      patch::PatchFile patchFile(*machine.dos);
      const failure::Status opening = patchFile.OpenPatchFile(
          Machine::Dos("ZOV.EXE"), patch::StampSystem, ZovIdBytes().data(), 9);
      const bool opened = opening.ok();
      const uint16_t status = testsupport::CodeOf(opening);
      const int32_t offset = patchFile.PatchAreaOffset();
      if (opened) (void)patchFile.ClosePatchFile();
      cutter.join();
      if (!opened && status == patch::ErrShortRead) {
        ++cutUnder;
      } else if (!opened || offset != 100) {
        wrong += "round " + std::to_string(round) + ": status " + std::to_string(status) +
                 " offset " + std::to_string(offset) + "; ";
      }
    }
    std::printf("%d of 32 searches were cut short under them\n", cutUnder);
    std::fflush(stdout);
    return wrong;
  });
  EXPECT_EQ(report, "");
}

// Offsets are 32-bit signed, so a larger file is refused at opening, wherever its id lies.
TEST(PatchSearch, FilesBeyondTheOffsetRangeAreRefused) {
  Machine machine;
  struct LargeCase {
    std::string name;
    int64_t size;
    int64_t at;
    bool opens;
  };
  const int64_t limit = 2147483647;
  const std::vector<LargeCase> cases = {
      {"LargestFileIdNearTheEnd", limit, limit - 100, true},
      {"LargestFileIdStraddlingTheLastWindow", limit, limit - 4096 - 4, true},
      {"OneByteTooLargeIdNearTheEnd", limit + 1, limit + 1 - 100, false},
      {"TooLargeIdNearTheEnd", limit + 1 + 4096, limit + 4096 - 100, false},
      {"TooLargeIdNearTheStart", limit + 1 + 4096, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string host = machine.Host("BIG.EXE");
    std::filesystem::remove(host);
    testsupport::WriteFile(host, {});
    std::filesystem::resize_file(host, static_cast<uintmax_t>(c.size));  // sparse
    {
      std::fstream out(host, std::ios::binary | std::ios::in | std::ios::out);
      out.seekp(c.at);
      out.write(reinterpret_cast<const char*>(ZovIdBytes().data()), 9);
      ASSERT_TRUE(out.good());
    }
    patch::PatchFile patchFile(*machine.dos);
    const failure::Status opening = patchFile.OpenPatchFile(
        Machine::Dos("BIG.EXE"), patch::StampSystem, ZovIdBytes().data(), 9);
    const bool opened = opening.ok();
    ASSERT_EQ(opened, c.opens);
    if (opened) {
      EXPECT_EQ(testsupport::CodeOf(opening), 0);
      EXPECT_EQ(patchFile.PatchAreaOffset(), c.at);
      EXPECT_EQ(testsupport::CodeOf(patchFile.ClosePatchFile()), 0);
    } else {
      EXPECT_EQ(testsupport::CodeOf(opening), patch::StatusFileTooLarge);
      EXPECT_EQ(patchFile.PatchAreaOffset(), 0);
    }
    EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(host)), c.size);
  }
}

}  // namespace
