// Opening that fails: every way leaves nothing open, tells why in its fault and leaves
// the file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/host_path.h"
#include "tests/patch/patch_machine.h"
#include "tests/support/step_codes.h"

namespace {

using patchtest::Machine;
using patchtest::ZovIdBytes;
using testsupport::Bytes;

struct OpenCase {
  std::string name;
  std::string dosName;
  std::function<void(Machine&)> prepare;
  const uint8_t* id;
  uint16_t idLength;
  uint16_t expected;
  std::string detail;  // "%s" for the host file
};

TEST(PatchOpen, FailuresSayWhyAndTouchNothing) {
  const Bytes image =
      testsupport::MakeExe(20000, 3000, testsupport::MakeRecord(testsupport::ZovId, 432));
  const Bytes longId(4096, 8);
  const auto plain = [&](Machine& m) { testsupport::WriteFile(m.Host("ZOV.EXE"), image); };
  const auto readOnly = [&](Machine& m) {
    plain(m);
    testsupport::SetMode(m.Host("ZOV.EXE"), 0444);
  };
  const auto empty = [&](Machine& m) { testsupport::WriteFile(m.Host("ZOV.EXE"), {}); };
  const auto directory = [&](Machine& m) { testsupport::MakeDirs(m.Host("ZOV.EXE")); };
  const uint8_t* const id = ZovIdBytes().data();
  const std::string notAFile = "holds no patch area (its id is not in it)";
  const std::vector<OpenCase> cases = {
      {"MissingFile", "C:\\NONE.EXE", plain, id, 9, dos::ErrFileNotFound,
       "C:\\NONE.EXE: not found"},
      {"MissingDirectory", "C:\\NODIR\\ZOV.EXE", plain, id, 9, dos::ErrPathNotFound,
       "C:\\NODIR\\ZOV.EXE: not found"},
      // Tests run as root: the DOS layer must refuse the read-only file all the same.
      {"ReadOnlyFile", "C:\\ZOV.EXE", readOnly, id, 9, dos::ErrAccessDenied,
       "%s: read-only (its owner has no write permission)"},
      {"Directory", "C:\\ZOV.EXE", directory, id, 9, dos::ErrAccessDenied, "%s: a directory"},
      {"EmptyFile", "C:\\ZOV.EXE", empty, id, 9, patch::StatusIdNotFound, "%s: " + notAFile},
      {"OtherProgramsId", "C:\\ZOV.EXE", plain, testsupport::ZokId.data(), 9,
       patch::StatusIdNotFound, "%s: " + notAFile},
      {"IdOfNoBytes", "C:\\ZOV.EXE", plain, id, 0, patch::StatusBadId, ""},
      {"NoId", "C:\\ZOV.EXE", plain, nullptr, 9, patch::StatusBadId, ""},
      {"IdAsLongAsTheBuffer", "C:\\ZOV.EXE", plain, longId.data(), 4096, patch::StatusBadId, ""},
      {"IdLongerThanTheBuffer", "C:\\ZOV.EXE", plain, longId.data(), 5000, patch::StatusBadId, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Machine machine;
    c.prepare(machine);
    const std::string host = machine.Host("ZOV.EXE");
    const bool isFile = std::filesystem::is_regular_file(host);
    if (isFile) testsupport::SetMtime(host, 1200000000);
    const Bytes before = isFile ? testsupport::ReadFile(host) : Bytes{};

    patch::PatchFile patchFile(*machine.dos);
    // A success first: the failing open must not take anything over from it.
    {
      testsupport::WriteFile(machine.Host("OK.EXE"), image);
      const failure::Status opened =
          patchFile.OpenPatchFile("C:\\OK.EXE", patch::StampSystem, id, 9);
      ASSERT_EQ(testsupport::CodeOf(opened), 0);
      ASSERT_EQ(testsupport::CodeOf(patchFile.ClosePatchFile()), 0);
    }
    const failure::Status opening =
        patchFile.OpenPatchFile(c.dosName, patch::StampKeep, c.id, c.idLength);
    EXPECT_FALSE(opening);
    EXPECT_EQ(testsupport::CodeOf(opening), c.expected);
    std::string detail = c.detail;
    // The path as the host spells it to the user.
    if (const size_t at = detail.find("%s"); at != std::string::npos)
      detail.replace(at, 2, dos::ShownHostPath(host));
    EXPECT_EQ(testsupport::DetailOf(opening), detail);
    EXPECT_EQ(patchFile.PatchAreaOffset(), 0);
    // Nothing is open: a load is refused with the invalid-handle code.
    uint8_t byte = 0x5A;
    EXPECT_EQ(testsupport::CodeOf(patchFile.LoadPatchBlock(3000, &byte, 1)),
              patch::StatusIoBase + dos::ErrInvalidHandle);
    EXPECT_EQ(byte, 0x5A);
    if (isFile) {
      EXPECT_EQ(testsupport::ReadFile(host), before);
      EXPECT_EQ(testsupport::MtimeNs(host), int64_t{1200000000} * 1000000000);
    }
  }
}

// Opening anew while a file is open closes the first one the ordinary way.
TEST(PatchOpen, OpeningAgainClosesTheFirstFile) {
  Machine machine;
  const Bytes record = testsupport::MakeRecord(testsupport::ZovId, 432);
  const Bytes first = testsupport::MakeExe(20000, 3000, record, 1);
  const Bytes second = testsupport::MakeExe(9000, 700, record, 2);
  testsupport::WriteFile(machine.Host("ONE.EXE"), first);
  testsupport::WriteFile(machine.Host("TWO.EXE"), second);
  patch::PatchFile patchFile(*machine.dos);
  ASSERT_TRUE(patchFile.OpenPatchFile("C:\\ONE.EXE", patch::StampSystem, ZovIdBytes().data(), 9));
  ASSERT_EQ(patchFile.PatchAreaOffset(), 3000);
  ASSERT_TRUE(patchFile.OpenPatchFile("C:\\TWO.EXE", patch::StampSystem, ZovIdBytes().data(), 9));
  EXPECT_EQ(patchFile.PatchAreaOffset(), 700);
  const Bytes block(9, 0xEE);
  EXPECT_EQ(testsupport::CodeOf(patchFile.StorePatchBlock(700, block.data(), 9)), 0);
  EXPECT_EQ(testsupport::CodeOf(patchFile.ClosePatchFile()), 0);
  Bytes expected = second;
  testsupport::Place(expected, 700, block);
  EXPECT_EQ(testsupport::ReadFile(machine.Host("TWO.EXE")), expected);
  EXPECT_EQ(testsupport::ReadFile(machine.Host("ONE.EXE")), first);
}

// The file is locked from opening to closing: a second opening, by another DOS machine as by
// another program, is refused with the sharing violation until the first is closed.
TEST(PatchOpen, LockedFromOpeningToClosing) {
  Machine machine;
  const std::string host = machine.Host("ZOV.EXE");
  testsupport::WriteFile(
      host, testsupport::MakeExe(9000, 3000, testsupport::MakeRecord(testsupport::ZovId, 432)));
  auto otherMachine =
      testsupport::StartDos(testsupport::DosSetup({{'C', machine.dir.path()}}, machine.dir.path()));
  const uint8_t* const id = ZovIdBytes().data();

  patch::PatchFile first(*machine.dos);
  patch::PatchFile second(*otherMachine);
  ASSERT_TRUE(first.OpenPatchFile("C:\\ZOV.EXE", patch::StampSystem, id, 9));
  const failure::Status refused = second.OpenPatchFile("C:\\ZOV.EXE", patch::StampSystem, id, 9);
  EXPECT_EQ(testsupport::CodeOf(refused), dos::ErrSharingViolation);
  EXPECT_EQ(testsupport::DetailOf(refused),
            dos::ShownHostPath(host) + ": in use by another program (it holds a lock on it)");
  // Its own second opening too: it would write past the first one's checks.
  patch::PatchFile again(*machine.dos);
  EXPECT_EQ(testsupport::CodeOf(again.OpenPatchFile("C:\\ZOV.EXE", patch::StampSystem, id, 9)),
            dos::ErrSharingViolation);

  ASSERT_EQ(testsupport::CodeOf(first.ClosePatchFile()), 0);
  const failure::Status reopened = second.OpenPatchFile("C:\\ZOV.EXE", patch::StampSystem, id, 9);
  EXPECT_TRUE(reopened);
  EXPECT_EQ(testsupport::DetailOf(reopened), "");
  EXPECT_EQ(testsupport::CodeOf(second.ClosePatchFile()), 0);
}

}  // namespace
