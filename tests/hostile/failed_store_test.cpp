// A store the system refuses half-way: a file-size limit that falls inside the block or
// before it, a full disk under the block's end, a flush that fails. Each ends with the write
// error, the file as it was (bytes, size, inode, stamp) and a line for standard error that
// says whether the old bytes are back; where even the write-back fails, it says which bytes
// may be damaged. The file-size signal kills nothing. Each runs in a child process, so that
// limits, mounts and system-call filters stay out of the test program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "patch/patch_file.h"
#include "tests/hostile/store_run.h"
#include "tests/support/step_codes.h"
#include "tests/support/system_call_filter.h"

namespace {

using hostiletest::Differences;
using hostiletest::FactsOf;
using hostiletest::InChild;
using hostiletest::StoreRun;
using testsupport::Bytes;

// How a run ended, as one line that a child can hand back.
std::string Ending(int code, const std::vector<std::string>& messages, const std::string& note,
                   const std::string& differences) {
  std::string line = "exit " + std::to_string(code) + ";";
  for (const std::string& m : messages) line += " [" + m + "]";
  return line + "; note: " + note + "; changed:" + differences;
}

// Runs the store with the target as it stands, and tells how it ended.
std::string RunAndTell(StoreRun& run) {
  const hostiletest::FileFacts before = FactsOf(run.Exe());
  const int code = run.Run();
  return Ending(code, run.messages, run.Note(), Differences(FactsOf(run.Exe()), before));
}

void LimitFileSize(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit");
}

// Inside the block the kernel takes the bytes up to the limit and refuses the rest; before
// it, the write takes nothing.
TEST(FailedStore, FileSizeLimitEndsWithTheFileAsItWas) {
  const struct {
    const char* name;
    rlim_t limit;
    const char* cause;
  } cases[] = {
      {"InsideTheBlock", StoreRun::PatchOffset + 20, "File too large; the old bytes are back"},
      {"BeforeTheBlock", StoreRun::PatchOffset - 1, "File too large; nothing written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreRun run;
    const std::string told = InChild([&] {
      run.Place();
      LimitFileSize(c.limit);
      return RunAndTell(run);
    });
    EXPECT_EQ(told, Ending(16, {"I/O error while writing ZOV.EXE"}, run.NoteFor(c.cause), ""));
  }
}

// A store that runs past the end of the file and is cut short there: the file is cut back to
// its old length, besides getting its bytes and stamp back.
TEST(FailedStore, StoreGrowingTheFileIsCutBack) {
  StoreRun run;
  const std::string told = InChild([&]() -> std::string {
    const std::string exe = run.Exe();
    testsupport::WriteFile(
        exe, testsupport::MakeExe(1000, 100, Bytes(run.record.begin(), run.record.begin() + 9)));
    testsupport::SetMtime(exe, StoreRun::OldStamp);
    const hostiletest::FileFacts before = FactsOf(exe);
    auto machine = dos::Dos::Start(run.session.MakeSetup());
    if (!machine) return machine.fault().cause;
    patch::PatchFile file(**machine);
    if (!file.OpenPatchFile("C:\\ZOV.EXE", patch::StampSystem, run.record.data(), 9))
      return "no open";
    LimitFileSize(1100);  // 200 of the 432 bytes at 900 fit, 100 of them past the end
    const failure::Status stored = file.StorePatchBlock(900, run.record.data(), 432);
    return std::to_string(testsupport::CodeOf(stored)) + "; " + testsupport::DetailOf(stored) +
           "; changed:" + Differences(FactsOf(exe), before);
  });
  EXPECT_EQ(told, std::to_string(patch::StatusIoBase + dos::ErrGeneralFailure) + "; " + run.Exe() +
                      ": File too large; the old bytes are back; changed:");
}

using testsupport::FilterArch;

// From now on, the system call nr of this process fails with EIO; with a count, only when its
// third argument (the count of a write) is that.
bool FailSystemCall(uint32_t nr, int64_t count = -1) {
  if (count < 0) {
    return testsupport::FilterSystemCall(
        nr, {BPF_STMT(BPF_RET | BPF_K, testsupport::FilterFailWithEio)});
  }
  return testsupport::FilterSystemCall(
      nr, {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, testsupport::FilterArgumentLow(2)),
           BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(count), 0, 1),
           BPF_STMT(BPF_RET | BPF_K, testsupport::FilterFailWithEio),
           BPF_STMT(BPF_RET | BPF_K, testsupport::FilterAllow)});
}

// The flush of the store fails, as a disk that cannot keep the bytes makes it: the bytes go
// back and are flushed the other way, and the file is as it was.
TEST(FailedStore, FailedFlushPutsTheOldBytesBack) {
  if (FilterArch == 0) GTEST_SKIP() << "no system-call filter for this processor here";
  StoreRun run;
  const std::string told = InChild([&]() -> std::string {
    run.Place();
    if (!FailSystemCall(SYS_fdatasync)) return "no filter";
    return RunAndTell(run);
  });
  EXPECT_EQ(told, Ending(16, {"I/O error while writing ZOV.EXE"},
                         run.NoteFor("Input/output error; the old bytes are back"), ""));
}

// The close fails once the block is written and flushed: the dialog keeps its message and
// code, and the line below the screen says that the new settings are in the file, as they are.
TEST(FailedStore, AFailedCloseAfterTheWriteSaysTheSettingsAreWritten) {
  if (FilterArch == 0) GTEST_SKIP() << "no system-call filter for this processor here";
  StoreRun run;
  const std::string told = InChild([&]() -> std::string {
    run.Place();
    // From the last key on, when only the store is left.
    run.session.kit.onKey = [](size_t) { FailSystemCall(SYS_close); };
    const std::string ending = RunAndTell(run);
    return ending + (run.StoredBlock() == run.Answered() ? ", stored" : "");
  });
  EXPECT_EQ(told, Ending(16, {"I/O error while closing ZOV.EXE"},
                         run.NoteFor("the new settings are written; closing it failed: "
                                     "Input/output error"),
                         " bytes stamp") +
                      ", stored");
}

// A write cut short by a file-size limit whose undo fails as well: the screen says no more
// than before, standard error says which bytes may be damaged, and the file keeps the time of
// its change, so that nothing takes it for the old one. Exactly the 20 bytes the kernel took
// are new.
TEST(FailedStore, FailedWriteBackSaysTheBlockMayBeDamaged) {
  if (FilterArch == 0) GTEST_SKIP() << "no system-call filter for this processor here";
  constexpr size_t Taken = 20;
  StoreRun run;
  const std::string told = InChild([&]() -> std::string {
    run.Place();
    LimitFileSize(StoreRun::PatchOffset + Taken);
    if (!FailSystemCall(SYS_pwrite64, Taken)) return "no filter";  // only the write-back has 20
    return RunAndTell(run);
  });
  EXPECT_EQ(told, Ending(16, {"I/O error while writing ZOV.EXE"},
                         run.NoteFor("File too large; writing the old bytes back failed too "
                                     "(Input/output error): the 432 bytes at offset 5000 may be "
                                     "damaged"),
                         " bytes stamp"));
  Bytes expected = run.image;
  const Bytes answered = run.Answered();
  std::copy(answered.begin(), answered.begin() + Taken, expected.begin() + StoreRun::PatchOffset);
  EXPECT_TRUE(testsupport::ReadFile(run.Exe()) == expected) << "other bytes than the 20 taken";
}

// The signal of a file-size limit, sent by hand while a question waits, does nothing: the run
// goes on and stores.
TEST(FailedStore, FileSizeSignalIsIgnored) {
  StoreRun run;
  const std::string told = InChild([&] {
    run.Place();
    run.session.kit.onKey = [](size_t) { raise(SIGXFSZ); };
    const int code = run.Run();
    return "exit " + std::to_string(code) + (run.StoredBlock() == run.Answered() ? ", stored" : "");
  });
  EXPECT_EQ(told, "exit 0, stored");
}

// A small file system, full, with the end of the block over a hole of the file: 384 bytes
// go into the page the file has, the 48 of the next page find no room. Needs a mount
// namespace of its own (root, as CI runs); skipped where there is none.
TEST(FailedStore, FullDiskUnderTheBlocksEndPutsTheOldBytesBack) {
  constexpr size_t Page = 4096;
  constexpr size_t PatchOffset = 2 * Page - 384;
  StoreRun run;
  run.drive = 'D';
  run.session.SetDosPath("D:\\");
  const std::string told = InChild([&]() -> std::string {
    const std::string root = run.session.Drive('D');
    if (unshare(CLONE_NEWNS) != 0) return std::string("skip: unshare: ") + std::strerror(errno);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", root.c_str(), "tmpfs", 0, "size=64k") != 0) {
      return std::string("skip: mount: ") + std::strerror(errno);
    }
    // Two pages of the file on the disk, the third a hole: the block's last 48 bytes are 0.
    const Bytes image = testsupport::MakeExe(3 * Page, PatchOffset, run.record);
    const int fd = open(run.Exe().c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0 || write(fd, image.data(), 2 * Page) != ssize_t(2 * Page) ||
        ftruncate(fd, 3 * Page) != 0) {
      return "cannot make the target";
    }
    close(fd);
    testsupport::SetMtime(run.Exe(), StoreRun::OldStamp);
    const int fill = open((root + "/FILL").c_str(), O_CREAT | O_WRONLY, 0644);
    const Bytes page(Page, 0x5A);
    while (write(fill, page.data(), page.size()) > 0) {
    }
    close(fill);
    return RunAndTell(run);
  });
  if (told.rfind("skip: ", 0) == 0) GTEST_SKIP() << told;
  EXPECT_EQ(told, Ending(16, {"I/O error while writing ZOV.EXE"},
                         run.NoteFor("wrote 384 of 432 bytes (No space left on device); the old "
                                     "bytes are back"),
                         ""));
}

// A target the host will not open for writing, though DOS sees no read-only attribute: not
// this user's, or without read permission. The screen says what DOS says; standard error
// says what the host said.
TEST(RefusedOpen, PermissionDeniedIsNamed) {
  StoreRun run;
  const std::string told = InChild([&] {
    run.Place();
    if (geteuid() == 0) {
      // Root may open anything: become nobody, to whom the file (root's, 0644) is read-only.
      chmod(run.session.dir.path().c_str(), 0755);
      if (setgid(65534) != 0 || setuid(65534) != 0) return std::string("cannot become nobody");
    } else {
      testsupport::SetMode(run.Exe(), 0200);  // its owner may write it, but not read it
    }
    return RunAndTell(run);
  });
  EXPECT_EQ(told, Ending(16, {"I/O error on ZOV.EXE or trashed EXE file"},
                         run.NoteFor("Permission denied"), ""));
}

}  // namespace
