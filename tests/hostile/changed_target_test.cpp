// The target changed while a question waits: renamed over, copied over, cut, grown, deleted,
// made read-only. The store refuses each with the write error and writes nothing, neither
// into the file now under the name nor into the one that was read; a change that leaves the
// very file as it was read is no reason to refuse. And a second installer on the same target
// stops at its start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "patch/patch_file.h"
#include "tests/hostile/store_run.h"
#include "tests/support/dos_machine.h"
#include "tests/support/step_codes.h"

namespace {

using hostiletest::Differences;
using hostiletest::FactsOf;
using hostiletest::FileFacts;
using hostiletest::StoreRun;
using testsupport::Bytes;

constexpr char Changed[] = "changed since it was read; nothing written";
constexpr char ReadOnly[] = "read-only (its owner has no write permission)";

// Writes bytes over the file in place, as cp does: the same inode, new contents.
void CopyOver(const std::string& path, const Bytes& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

void Resize(const std::string& path, off_t size) { ASSERT_EQ(truncate(path.c_str(), size), 0); }

struct ChangeCase {
  std::string name;
  std::function<void(StoreRun&)> change;  // done while the BBS type waits
  std::string cause;                      // of the refusal; empty: the store goes ahead
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

std::vector<ChangeCase> ChangeCases() {
  // A newer release of the same program: other code, its block where the old one had it.
  const auto newer = [](StoreRun& run) {
    return testsupport::MakeExe(StoreRun::ExeSize, StoreRun::PatchOffset, run.record, 99);
  };
  return {
      {"RenamedOver",
       [newer](StoreRun& run) {
         const std::string fresh = run.session.Host('C', "NEW.EXE");
         testsupport::WriteFile(fresh, newer(run));
         ASSERT_EQ(std::rename(fresh.c_str(), run.Exe().c_str()), 0);
       },
       Changed},
      {"CopiedOverWithTheBlockElsewhere",
       [](StoreRun& run) {
         CopyOver(run.Exe(), testsupport::MakeExe(StoreRun::ExeSize, 9000, run.record, 99));
       },
       Changed},
      // Only the last byte of the block differs: the id alone would not tell.
      {"CopiedOverWithOneByteOfTheBlockOther",
       [](StoreRun& run) {
         Bytes image = run.image;
         image[StoreRun::PatchOffset + run.record.size() - 1] ^= 0x55;
         CopyOver(run.Exe(), image);
       },
       Changed},
      {"TruncatedToNothing", [](StoreRun& run) { Resize(run.Exe(), 0); }, Changed},
      // The block itself is whole and as it was; only the size tells.
      {"TruncatedBehindTheBlock",
       [](StoreRun& run) { Resize(run.Exe(), StoreRun::PatchOffset + 1000); }, Changed},
      {"Grown", [](StoreRun& run) { Resize(run.Exe(), 30000); }, Changed},
      {"Deleted", [](StoreRun& run) { ASSERT_EQ(unlink(run.Exe().c_str()), 0); }, Changed},
      {"ReplacedByADirectory",
       [](StoreRun& run) {
         ASSERT_EQ(unlink(run.Exe().c_str()), 0);
         testsupport::MakeDirs(run.Exe());
       },
       Changed},
      {"MadeReadOnly", [](StoreRun& run) { testsupport::SetMode(run.Exe(), 0444); }, ReadOnly},
      // The very file, as it was read: a new stamp and mode, or a trip under another name.
      {"TouchedAndChmodded",
       [](StoreRun& run) {
         testsupport::SetMtime(run.Exe(), StoreRun::OldStamp + 86400);
         testsupport::SetMode(run.Exe(), 0600);
       },
       ""},
      {"RenamedAwayAndBack",
       [](StoreRun& run) {
         const std::string away = run.session.Host('C', "AWAY.EXE");
         ASSERT_EQ(std::rename(run.Exe().c_str(), away.c_str()), 0);
         ASSERT_EQ(std::rename(away.c_str(), run.Exe().c_str()), 0);
       },
       ""},
  };
}

class ChangedTarget : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedTarget, IsNeverWrittenBehindTheOperatorsBack) {
  const ChangeCase& c = GetParam();
  StoreRun run;
  run.Place();
  // A second name for the file that is read, to see that it is not written either.
  const std::string read = run.session.Host('C', "READ.LNK");
  ASSERT_EQ(link(run.Exe().c_str(), read.c_str()), 0);
  FileFacts targetAtChange;
  FileFacts readAtChange;
  run.session.kit.onKey = [&](size_t keysRead) {
    if (keysRead != 0) return;
    c.change(run);
    targetAtChange = FactsOf(run.Exe());
    readAtChange = FactsOf(read);
  };
  const int code = run.Run();

  if (c.cause.empty()) {
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(run.Note(), run.WrittenNote());
    EXPECT_TRUE(run.StoredBlock() == run.Answered());
    EXPECT_NE(FactsOf(run.Exe()).mtimeNs, targetAtChange.mtimeNs) << "not stamped";
    return;
  }
  EXPECT_EQ(code, 16);
  EXPECT_EQ(run.messages, std::vector<std::string>{"I/O error while writing ZOV.EXE"});
  EXPECT_EQ(run.Note(), run.NoteFor(c.cause));
  EXPECT_EQ(Differences(FactsOf(run.Exe()), targetAtChange), "") << "the file under the name";
  EXPECT_EQ(Differences(FactsOf(read), readAtChange), "") << "the file that was read";
}

INSTANTIATE_TEST_SUITE_P(WhileAQuestionWaits, ChangedTarget, testing::ValuesIn(ChangeCases()),
                         [](const auto& param) { return param.param.name; });

// While one installer has the target open, a second stops at its start, writing nothing;
// once the first has closed it, the second runs.
TEST(LockedTarget, SecondInstallerStopsAtItsStart) {
  StoreRun run;
  run.Place();
  const FileFacts before = FactsOf(run.Exe());
  auto otherMachine = testsupport::StartDos(run.session.MakeSetup());
  patch::PatchFile first(*otherMachine);
  ASSERT_TRUE(first.OpenPatchFile("C:\\ZOV.EXE", patch::StampSystem, run.record.data(), 9));

  EXPECT_EQ(run.Run(), 16);
  EXPECT_EQ(run.messages, std::vector<std::string>{"I/O error on ZOV.EXE or trashed EXE file"});
  EXPECT_EQ(run.Note(), run.NoteFor("in use by another program (it holds a lock on it)"));
  EXPECT_EQ(Differences(FactsOf(run.Exe()), before), "");

  ASSERT_EQ(testsupport::CodeOf(first.ClosePatchFile()), 0);
  StoreRun again;
  again.Place();
  EXPECT_EQ(again.Run(), 0);
  EXPECT_EQ(again.Note(), again.WrittenNote());
}

}  // namespace
