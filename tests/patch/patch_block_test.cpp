// Loading and storing blocks, the take-and-clear status and the offset it hides, and closing.
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos/host_path.h"
#include "tests/patch/patch_machine.h"
#include "tests/support/step_codes.h"

namespace {

using patchtest::Machine;
using patchtest::ZovIdBytes;
using testsupport::Bytes;

// Runs loads and stores against a real file on a temporary drive and compares the outcome with an
// image kept in memory. Each case opens a new copy, so nothing carries over from one to the next.
// Transfers leave their result as a pending status, which the tests take before they go on,
// because the next transfer replaces it and the patch offset reads as 0 until then. After closing,
// the tests that compare the file read it from the host, so that they see what reached the disk
// and not what the patch file believes.
constexpr size_t kSize = 30000;
// The record of 432 bytes covers 12345 to 12776, which leaves bytes on both sides to show a stray
// write.
constexpr int32_t kPatch = 12345;

// The order of the members matters: the patch file is built on the machine's DOS, so the machine
// must be made first and destroyed last.
struct OpenFile {
  Machine machine;
  Bytes image =
      testsupport::MakeExe(kSize, kPatch, testsupport::MakeRecord(testsupport::ZovId, 432));
  patch::PatchFile patchFile{*machine.dos};

  // The file has to be on disk before it is opened. EXPECT is used because the ASSERT macros
  // return from the function, which a constructor does not allow.
  OpenFile() {
    testsupport::WriteFile(machine.Host("ZOV.EXE"), image);
    EXPECT_TRUE(patchFile.OpenPatchFile(Machine::Dos("ZOV.EXE"), patch::StampSystem,
                                        ZovIdBytes().data(), 9));
  }
  Bytes OnDisk() const { return testsupport::ReadFile(machine.Host("ZOV.EXE")); }
};

TEST(PatchBlock, LoadsWhatTheFileHolds) {
  struct LoadCase {
    std::string name;
    int32_t offset;
    uint16_t count;
    uint16_t status;
    size_t delivered;  // bytes that must equal the file's
  };
  const std::vector<LoadCase> cases = {
      {"TheRecord", kPatch, 432, 0, 432},
      {"FromZero", 0, 100, 0, 100},
      {"EndingAtTheEnd", kSize - 50, 50, 0, 50},
      {"NothingAsked", 700, 0, 0, 0},
      {"RunsPastTheEnd", kSize - 50, 51, patch::StatusIoBase + patch::ErrShortRead, 50},
      {"StartsAtTheEnd", kSize, 10, patch::StatusIoBase + patch::ErrShortRead, 0},
      {"StartsPastTheEnd", kSize + 1000, 10, patch::StatusIoBase + patch::ErrShortRead, 0},
      {"LargestCount", 0, 65535, patch::StatusIoBase + patch::ErrShortRead, kSize},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFile f;
    Bytes destination(65535, 0xA5);
    EXPECT_EQ(
        testsupport::CodeOf(f.patchFile.LoadPatchBlock(c.offset, destination.data(), c.count)),
        c.status);
    EXPECT_TRUE(std::equal(destination.begin(), destination.begin() + c.delivered,
                           f.image.begin() + c.offset));
    EXPECT_TRUE(std::all_of(destination.begin() + std::max<size_t>(c.delivered, c.count),
                            destination.end(), [](uint8_t b) { return b == 0xA5; }));
    EXPECT_EQ(testsupport::CodeOf(f.patchFile.ClosePatchFile()), 0);
    EXPECT_EQ(f.OnDisk(), f.image);
  }
}

// A store changes exactly the bytes it is given, nothing else of the file.
TEST(PatchBlock, StoresOnlyTheBlock) {
  struct StoreCase {
    std::string name;
    int32_t offset;
    uint16_t count;
  };
  const std::vector<StoreCase> cases = {
      {"TheRecord", kPatch, 432},
      {"AtZero", 0, 64},
      {"EndingAtTheEnd", kSize - 319, 319},
      {"OneByte", 20000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFile f;
    const Bytes block = testsupport::MakeFiller(c.count, 77);
    EXPECT_EQ(testsupport::CodeOf(f.patchFile.StorePatchBlock(c.offset, block.data(), c.count)), 0);
    Bytes back(c.count);
    EXPECT_EQ(testsupport::CodeOf(f.patchFile.LoadPatchBlock(c.offset, back.data(), c.count)), 0);
    EXPECT_EQ(back, block);
    EXPECT_EQ(testsupport::CodeOf(f.patchFile.ClosePatchFile()), 0);
    Bytes expected = f.image;
    testsupport::Place(expected, static_cast<size_t>(c.offset), block);
    EXPECT_EQ(f.OnDisk(), expected);
  }
}

#ifndef _WIN32
// POSIX's: another program writes the file while it is open, which Windows does not let it.
// Before writing, a store makes sure every byte the file was seen to hold (the id where it
// was found, every block loaded or stored) is still there, wherever the store itself lands;
// the rest of the file is not its business.
TEST(PatchBlock, StoreChecksEveryByteItKnows) {
  struct KnownCase {
    std::string name;
    bool load;           // the record at the patch offset, first
    int32_t firstStore;  // -1: none; else a store of 432 filler bytes there, first
    int32_t changedAt;   // -1: none; else another program changes this byte
    int32_t storeAt;
    uint16_t status;
  };
  const int32_t end = kPatch + 431;
  const std::vector<KnownCase> cases = {
      {"LoadedAndUnchanged", true, -1, -1, kPatch, 0},
      {"LoadedBlocksLastByteChanged", true, -1, end, kPatch, patch::StatusTargetChanged},
      {"ChangedInTheLoadedBlockStoredElsewhere", true, -1, end, 0, patch::StatusTargetChanged},
      {"IdChangedWithoutALoad", false, -1, kPatch + 3, 20000, patch::StatusTargetChanged},
      {"ChangedWhereNothingWasSeen", true, -1, 100, kPatch, 0},
      {"OwnStoreOverTheIdThenAnother", false, kPatch, -1, kPatch, 0},
      {"OwnStoreChangedByAnother", false, 20000, 20000 + 7, kPatch, patch::StatusTargetChanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFile f;
    Bytes expected = f.image;
    Bytes loaded(432);
    if (c.load) {
      ASSERT_EQ(testsupport::CodeOf(f.patchFile.LoadPatchBlock(kPatch, loaded.data(), 432)), 0);
    }
    if (c.firstStore >= 0) {
      const Bytes first = testsupport::MakeFiller(432, 5);
      ASSERT_EQ(testsupport::CodeOf(f.patchFile.StorePatchBlock(c.firstStore, first.data(), 432)),
                0);
      testsupport::Place(expected, static_cast<size_t>(c.firstStore), first);
    }
    if (c.changedAt >= 0) {
      expected[static_cast<size_t>(c.changedAt)] ^= 0xFF;
      Bytes now = f.OnDisk();
      now[static_cast<size_t>(c.changedAt)] ^= 0xFF;
      const int fd = open(f.machine.Host("ZOV.EXE").c_str(), O_WRONLY);
      ASSERT_EQ(pwrite(fd, &now[static_cast<size_t>(c.changedAt)], 1, c.changedAt), 1);
      close(fd);
    }
    const Bytes block = testsupport::MakeFiller(432, 9);
    const failure::Status stored = f.patchFile.StorePatchBlock(c.storeAt, block.data(), 432);
    EXPECT_EQ(testsupport::CodeOf(stored), c.status);
    if (c.status == 0) testsupport::Place(expected, static_cast<size_t>(c.storeAt), block);
    EXPECT_EQ(testsupport::DetailOf(stored),
              c.status == 0
                  ? ""
                  : f.machine.Host("ZOV.EXE") + ": changed since it was read; nothing written");
    (void)f.patchFile.ClosePatchFile();
    EXPECT_EQ(f.OnDisk(), expected);
  }
}
#endif

// A failed step gives its host file and cause; the step after it knows nothing of them.
TEST(PatchBlock, AFailedStepSaysItsHostFileAndCause) {
  OpenFile f;
  uint8_t buffer[64];
  const failure::Status cut = f.patchFile.LoadPatchBlock(kSize - 50, buffer, 51);
  EXPECT_EQ(testsupport::CodeOf(cut), patch::StatusIoBase + patch::ErrShortRead);
  // The file as the host writes its paths: C:\... on Windows.
  EXPECT_EQ(testsupport::DetailOf(cut), dos::ShownHostPath(f.machine.Host("ZOV.EXE")) +
                                            ": the 51 bytes at offset 29950 run past its end");
  const failure::Status whole = f.patchFile.LoadPatchBlock(kPatch, buffer, 9);
  EXPECT_EQ(testsupport::CodeOf(whole), 0);
  EXPECT_EQ(testsupport::DetailOf(whole), "");
  EXPECT_EQ(testsupport::CodeOf(f.patchFile.ClosePatchFile()), 0);
}

// A failed step leaves nothing behind: the offset stays, and the steps after it succeed.
TEST(PatchBlock, AFailedStepLeavesNothingPending) {
  OpenFile f;
  ASSERT_EQ(f.patchFile.PatchAreaOffset(), kPatch);
  uint8_t buffer[64];
  EXPECT_EQ(testsupport::CodeOf(f.patchFile.LoadPatchBlock(kSize - 10, buffer, 64)),
            patch::StatusIoBase + patch::ErrShortRead);
  EXPECT_EQ(f.patchFile.PatchAreaOffset(), kPatch);
  EXPECT_EQ(testsupport::CodeOf(f.patchFile.LoadPatchBlock(kPatch, buffer, 9)), 0);
  EXPECT_NE(testsupport::CodeOf(f.patchFile.LoadPatchBlock(kSize - 10, buffer, 64)), 0);
  EXPECT_EQ(testsupport::CodeOf(f.patchFile.StorePatchBlock(kPatch, buffer, 9)), 0);
  EXPECT_EQ(testsupport::CodeOf(f.patchFile.ClosePatchFile()), 0);
}

// Calls a caller could get wrong end in a status code and change nothing.
TEST(PatchBlock, MisuseGivesAStatus) {
  const uint16_t invalidHandle = patch::StatusIoBase + dos::ErrInvalidHandle;
  struct MisuseCase {
    std::string name;
    bool closeFirst;
    bool load;
    int32_t offset;
    uint16_t status;  // 0: any failure code of positioning
  };
  const std::vector<MisuseCase> cases = {
      {"LoadAfterClose", true, true, kPatch, invalidHandle},
      {"StoreAfterClose", true, false, kPatch, invalidHandle},
      {"LoadAtANegativeOffset", false, true, -5, 0},
      {"StoreAtANegativeOffset", false, false, -5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFile f;
    if (c.closeFirst) {
      ASSERT_EQ(testsupport::CodeOf(f.patchFile.ClosePatchFile()), 0);
    }
    Bytes block(16, 0x3C);
    const uint16_t status =
        testsupport::CodeOf(c.load ? f.patchFile.LoadPatchBlock(c.offset, block.data(), 16)
                                   : f.patchFile.StorePatchBlock(c.offset, block.data(), 16));
    if (c.status != 0) {
      EXPECT_EQ(status, c.status);
    } else {
      EXPECT_GT(status, patch::StatusIoBase);
    }
    EXPECT_EQ(block, Bytes(16, 0x3C));
    if (c.closeFirst) {
      EXPECT_EQ(f.patchFile.PatchAreaOffset(), 0);
      EXPECT_EQ(testsupport::CodeOf(f.patchFile.ClosePatchFile()),
                dos::ErrInvalidHandle);  // closing twice
    } else {
      EXPECT_EQ(testsupport::CodeOf(f.patchFile.ClosePatchFile()), 0);
    }
    EXPECT_EQ(f.OnDisk(), f.image);
  }
}

}  // namespace
