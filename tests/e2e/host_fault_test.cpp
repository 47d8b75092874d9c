// A failure at each host call the programs make on the target and its folder, as the tracer
// makes it fail: the message the dialog shows for that step, then the host file and the
// cause, the exit code of failure/exit_codes.h, and the target as that code says (whole for
// 16; the new settings for 17 and for a stamp that cannot be set), no other file written. A
// folder that cannot be read to its end is never taken as a shorter one: a short name numbered
// in a part of it would name another file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"
#include "tests/e2e/script_target.h"
#include "tests/e2e/shell_command.h"
#include "tests/support/fixture_exe.h"
#include "tests/support/target_file.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

bool TracerServes() { return Shell("strace -o /dev/null true 2>/dev/null") == 0; }

// Every file below folder but the one left out, with its bytes and stamp: what a run must
// leave as it found.
std::map<std::string, std::pair<Bytes, int64_t>> OtherFiles(const std::string& folder,
                                                            const std::string& leftOut) {
  std::map<std::string, std::pair<Bytes, int64_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string path = entry.path().string();
    if (path == leftOut || !entry.is_regular_file()) continue;
    files[path] = {testsupport::ReadFile(path), testsupport::MtimeNs(path)};
  }
  return files;
}

// The text with # standing for the drive's folder and @ for the target.
std::string Placed(const ScriptTarget& target, std::string text) {
  for (size_t at; (at = text.find('#')) != std::string::npos;) text.replace(at, 1, target.drive);
  return target.WithPath(text);
}

enum class Left { Whole, Stored, StoredOwnStamp };

struct CallCase {
  const char* call;     // the system call made to fail, as strace names it
  const char* tracing;  // strace's options: -P @ the target, -P # the drive's folder
  int code;
  Left left;
  const char* error;  // standard error, @ and # as in tracing
};

// --set without --target looks ZOV.EXE up on the drive, opens, searches, loads, stores and
// closes it through the dialog's own steps, with the dialog's messages.
TEST(HostFaults, EachCallOfTheTargetsWayFailsWithItsMessageAndCause) {
  if (!TracerServes()) GTEST_SKIP() << "strace cannot trace here";
  const CallCase cases[] = {
      {"getdents64", "-P # -e trace=getdents64 -e inject=getdents64:error=EIO:when=1+", 16,
       Left::Whole, "zovcfg: ZOV.EXE not found on DOS path; #: Input/output error\n"},
      {"fstat", "-P @ -e trace=%fstat -e inject=%fstat:error=EIO:when=1+", 16, Left::Whole,
       "zovcfg: ZOV.EXE not found on DOS path; @: Input/output error\n"},
      {"openat", "-P @ -e trace=openat -e inject=openat:error=EIO:when=1", 16, Left::Whole,
       "zovcfg: @: Input/output error\n"},
      {"pread64", "-P @ -e trace=pread64 -e inject=pread64:error=EIO:when=1+", 16, Left::Whole,
       "zovcfg: @: Input/output error\n"},
      {"read", "-P @ -e trace=read -e inject=read:error=EIO:when=1", 16, Left::Whole,
       "zovcfg: @: Input/output error\n"},
      {"pwrite64", "-P @ -e trace=pwrite64 -e inject=pwrite64:error=EIO:when=1", 16, Left::Whole,
       "zovcfg: @: Input/output error; nothing written\n"},
      {"fdatasync", "-P @ -e trace=fdatasync -e inject=fdatasync:error=EIO:when=1", 16, Left::Whole,
       "zovcfg: @: Input/output error; the old bytes are back\n"},
      {"close", "-P @ -e trace=close -e inject=close:error=EIO:when=1", 17, Left::Stored,
       "zovcfg: @: the new settings are written; closing it failed: Input/output error\n"},
      // DOS stamps a written file itself; a stamp the host will not set leaves the write's.
      {"utimensat", "-P @ -e trace=utimensat -e inject=utimensat:error=EIO:when=1+", 0,
       Left::StoredOwnStamp, ""},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.call);
    const ScriptTarget target(ScriptTarget::RulerOff());
    testsupport::WriteText(target.drive + "/OTHER.TXT", "not to be written");
    const auto others = OtherFiles(target.drive, target.path);
    const std::string err = target.dir / "err";
    EXPECT_EQ(Shell("{ " +
                    target.Command("strace -f -qq -o /dev/null " + Placed(target, c.tracing),
                                   "--set TopRuler=Y") +
                    "; } 2>" + testsupport::ShellQuote(err)),
              c.code);
    EXPECT_EQ(testsupport::ReadText(err), Placed(target, c.error));
    target.ExpectRuler(c.left != Left::Whole);
    if (c.left == Left::StoredOwnStamp) {
      EXPECT_NE(testsupport::MtimeNs(target.path), target.stamp) << "a written file kept its stamp";
    }
    EXPECT_TRUE(OtherFiles(target.drive, target.path) == others) << "another file changed";
  }
}

// A folder of thousands whose listing fails after its first part (the second getdents64):
// the short name is not numbered in what came, which would lead to another executable, and
// --dir lists nothing rather than a part. Each says the folder and the host's cause.
TEST(HostFaults, AFolderThatFailsPartWayIsNoShorterFolder) {
  if (!TracerServes()) GTEST_SKIP() << "strace cannot trace here";
  const ScriptTarget target(ScriptTarget::RulerOff());
  for (int i = 0; i < 3000; ++i) {
    testsupport::WriteText(target.drive + "/longname_entry_" + std::to_string(i) + ".txt", "");
  }
  testsupport::WriteFile(target.drive + "/longname1.exe", target.image);
  testsupport::WriteFile(target.drive + "/longname2.exe", target.image);
  const auto others = OtherFiles(target.drive, target.path);
  const std::string tracing = "strace -f -qq -o /dev/null -P " +
                              testsupport::ShellQuote(target.drive) +
                              " -e trace=getdents64 -e inject=getdents64:error=EIO:when=2";
  const struct {
    const char* arguments;
    const char* error;
  } cases[] = {
      {"--set TopRuler=Y --target 'C:\\LONGNA~1.EXE'", "zovcfg: #: Input/output error\n"},
      {"--dir 'C:\\' >/dev/null", "zovcfg: C:\\: cannot be read\nzovcfg: #: Input/output error\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string err = target.dir / "err";
    EXPECT_EQ(Shell("{ " + target.Command(tracing, c.arguments) + "; } 2>" +
                    testsupport::ShellQuote(err)),
              16);
    EXPECT_EQ(testsupport::ReadText(err), Placed(target, c.error));
    target.ExpectRuler(false);
    fs::remove(err);
    EXPECT_TRUE(OtherFiles(target.drive, target.path) == others) << "another file changed";
  }
}

// A large target is searched through a view of it; cut shorter after the view is made and
// before it is looked at, it says so and how far it got, and nothing is written into it.
TEST(HostFaults, ATargetCutUnderTheViewSaysSo) {
  if (!TracerServes()) GTEST_SKIP() << "strace cannot trace here";
  constexpr size_t Size = 8 << 20;
  constexpr size_t CutTo = 1000000;
  ScriptTarget target(ScriptTarget::RulerOff());
  const Bytes image = testsupport::MakeExe(Size, 100, testsupport::MakeRecord(Lister().id, 432));
  testsupport::WriteFile(target.path, image);
  const std::string err = target.dir / "err";
  // The view's mapping returns only after the file was cut.
  EXPECT_EQ(
      Shell("(sleep 0.5; truncate -s " + std::to_string(CutTo) + " " +
            testsupport::ShellQuote(target.path) + ") & { " +
            target.Command("strace -f -qq -o /dev/null -P " + testsupport::ShellQuote(target.path) +
                               " -e trace=mmap -e inject=mmap:delay_exit=1500000",
                           "--set TopRuler=Y") +
            "; } 2>" + testsupport::ShellQuote(err) + "; status=$?; wait; exit $status"),
      16);
  EXPECT_EQ(testsupport::ReadText(err),
            target.WithPath("zovcfg: @: became shorter while it was searched: 0 of 4096 bytes "
                            "at offset " +
                            std::to_string(Size - 4096) + "\n"));
  EXPECT_TRUE(testsupport::ReadFile(target.path) == Bytes(image.begin(), image.begin() + CutTo));
}

// A drive's folder the host cannot take (a path longer than it allows) or that is no folder:
// the line says which drive, the folder (cut in its middle when long) and the host's cause.
TEST(HostFaults, ADriveFolderTheHostRefusesSaysWhy) {
  testsupport::TempDir dir;
  const std::string step(100, 'd');
  // Made a step at a time from inside: no call could take the whole path at once.
  std::string deep = dir.path();
  int folder = open(dir.path().c_str(), O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; i < 45 && folder >= 0; ++i) {
    const int inner = mkdirat(folder, step.c_str(), 0755) == 0
                          ? openat(folder, step.c_str(), O_DIRECTORY | O_CLOEXEC)
                          : -1;
    close(folder);
    folder = inner;
    deep += "/" + step;
  }
  ASSERT_GE(folder, 0) << "cannot make the deep folder";
  close(folder);
  testsupport::WriteText(dir / "FILE", "a file");
  const struct {
    std::string folder;
    std::string told;
  } cases[] = {
      {deep, deep.substr(0, 127) + "..." + deep.substr(deep.size() - 128) + ": File name too long"},
      {dir / "FILE", dir / "FILE" + ": is not a directory"},
      {dir / "NONE", dir / "NONE" + ": No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.substr(0, 80));
    const std::string err = dir / "err";
    EXPECT_EQ(Shell("cd " + testsupport::ShellQuote(dir.path()) +
                    " && DOSDRIVE_C=" + testsupport::ShellQuote(c.folder) + " " +
                    testsupport::ShellQuote(Lister().binary) + " --show >/dev/null 2>" +
                    testsupport::ShellQuote(err)),
              16);
    EXPECT_EQ(testsupport::ReadText(err), "zovcfg: drive C: " + c.told + "\n");
  }
}

// The dialog meets the same failures with the same steps: its own message on the screen, and
// the host file and the cause below it once the terminal is given back.
TEST(HostFaultsInTmux, TheDialogSaysTheStepAndBelowItTheCause) {
  E2E_REQUIRE_TMUX();
  if (!TracerServes()) GTEST_SKIP() << "strace cannot trace here";
  const struct {
    const char* call;
    const char* message;
    const char* cause;
  } cases[] = {
      {"read", "I/O error while reading ZOK.EXE", "Input/output error"},
      {"pwrite64", "I/O error while writing ZOK.EXE", "Input/output error; nothing written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    InstallerPane pane(Compiler());
    zok::PrepareSample(pane);
    PaneOptions options;
    const std::string call = c.call;
    options.launcher = "strace -f -qq -o /dev/null -P " +
                       testsupport::ShellQuote(pane.TargetPath()) + " -e trace=" + call +
                       " -e inject=" + call + ":error=EIO:when=1 --";
    pane.Start(options);
    if (call == "pwrite64") {
      ASSERT_TRUE(pane.WaitFor(zok::BbsPrompt));
      pane.Keys({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter"});
    }
    ASSERT_TRUE(pane.CutMessage(c.message, 12));
    pane.ExpectEndedUntouched(16);
    EXPECT_EQ(pane.Stderr(), "zokcfg: " + pane.TargetPath() + ": " + c.cause);
  }
}

}  // namespace
}  // namespace e2e
