// The command line of the built programs in a real terminal: the usage, the version, a usage
// error, --show in both forms, --set, --apply from a pipe, and the dialog on a --target.
#include <gtest/gtest.h>

#include <filesystem>

#include <sstream>
#include <string>
#include <tuple>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"
#include "tests/e2e/script_target.h"
#include "tests/e2e/shell_command.h"
#include "tests/support/fixture_exe.h"

namespace e2e {
namespace {

// Runs the program with the arguments (sh words) on the sample target and waits for its end.
struct CommandPane {
  explicit CommandPane(const Installer& installer) : pane(installer) {}
  InstallerPane pane;
  int status = -1;

  // Tall enough for every setting of the lister.
  void Run(const std::string& arguments) {
    PaneOptions options;
    options.redirect = arguments;
    options.rows = 60;  // the whole of --help
    pane.Start(options);
    ASSERT_TRUE(pane.WaitForEnd(status)) << pane.Screen();
  }
};

TEST(CommandLine, HelpAndVersionOnStandardOutput) {
  E2E_REQUIRE_TMUX();
  CommandPane help(Lister());
  help.Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.pane.WaitFor("usage: zovcfg"));
  EXPECT_TRUE(help.pane.WaitFor("--target PATH"));
  EXPECT_EQ(help.pane.Stderr(), "");
  help.pane.ExpectUntouched();

  CommandPane version(Compiler());
  version.Run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.pane.WaitFor("zokcfg 1.10"));
  version.pane.ExpectUntouched();
}

// The reason and where to read more, and nothing else: the whole usage after it would push
// the reason off a 25-line screen.
TEST(CommandLine, AUsageErrorSaysWhyAndWhereTheHelpIsWith2) {
  E2E_REQUIRE_TMUX();
  for (const auto& [installer, arguments, told] :
       {std::tuple{Lister(), "--json",
                   "zovcfg: --json goes with --show, --get, --drives or --dir\n"
                   "Try 'zovcfg --help'."},
        std::tuple{Compiler(), "--s", "zokcfg: ambiguous option '--s'\nTry 'zokcfg --help'."}}) {
    SCOPED_TRACE(arguments);
    CommandPane run(installer);
    run.Run(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.pane.Stderr(), told);
    run.pane.ExpectUntouched();
  }
}

TEST(CommandLine, ShowPrintsTheSettingsAsTheScreenShowsTheirBytes) {
  E2E_REQUIRE_TMUX();
  CommandPane run(Lister());
  zov::PrepareSample(run.pane);
  PutString(run.pane.record, zov::CompiledAreaFile, "C:\\\x01\\LIST.ARE");
  run.Run("--show");
  EXPECT_EQ(run.status, 0) << run.pane.Stderr();
  EXPECT_TRUE(run.pane.WaitFor("BbsType = 1 (QuickBBS)"));
  EXPECT_TRUE(run.pane.WaitFor("CompiledAreaFile = C:\\☺\\LIST.ARE"));
  EXPECT_TRUE(run.pane.WaitFor("HeadersLowColor = Yellow on Blue"));
  run.pane.ExpectUntouched();
}

TEST(CommandLine, ShowJsonOfAReadOnlyTarget) {
  E2E_REQUIRE_TMUX();
  CommandPane run(Compiler());
  zok::PrepareSample(run.pane);
  run.pane.SetTargetMode(0444);
  run.Run("--show --json");
  EXPECT_EQ(run.status, 0) << run.pane.Stderr();
  EXPECT_TRUE(run.pane.WaitFor("\"AreaFile\": \"C:\\\\BBS\\\\FILES.RA\","));
  EXPECT_TRUE(run.pane.WaitFor("\"ShortMoment\": false"));
  run.pane.ExpectUntouched();
}

TEST(CommandLine, SetStoresTheBlock) {
  E2E_REQUIRE_TMUX();
  CommandPane run(Lister());
  zov::PrepareSample(run.pane);
  Bytes expected = run.pane.record;
  expected[zov::TopRuler] = 1;
  expected[zov::BbsType] = 4;
  PutString(expected, zov::DateFormat, "yy/mm/dd");
  run.Run("--set TopRuler=y BbsType=SBBS DateFormat=yy/mm/dd");
  EXPECT_EQ(run.status, 0) << run.pane.Stderr();
  run.pane.ExpectStored(expected);
}

TEST(CommandLine, ARefusedSetWritesNothing) {
  E2E_REQUIRE_TMUX();
  CommandPane run(Compiler());
  zok::PrepareSample(run.pane);
  run.Run("--set ShortMoment=Y 'AreaFile=C:\\BBS\\NONE.RA'");
  EXPECT_EQ(run.status, 16);
  EXPECT_EQ(run.pane.Stderr(), "zokcfg: AreaFile: File not found");
  run.pane.ExpectUntouched();
}

TEST(CommandLine, ApplyFromAPipeOfShowLeavesTheTargetAsItWas) {
  E2E_REQUIRE_TMUX();
  CommandPane run(Lister());
  zov::PrepareSample(run.pane);
  const std::string program = testsupport::ShellQuote(Lister().binary);
  run.Run("--show --json | " + program + " --apply - && " + program + " --show | " + program +
          " --apply -");
  EXPECT_EQ(run.status, 0) << run.pane.Stderr();
  EXPECT_EQ(run.pane.Stderr(), "");
  run.pane.ExpectUntouched();
}

TEST(CommandLine, TheDialogOnANamedTarget) {
  E2E_REQUIRE_TMUX();
  CommandPane run(Lister());
  run.pane.NoTarget();
  const Bytes image = testsupport::MakeExe(6000, 2345, run.pane.record);
  testsupport::WriteFile(run.pane.Host('C', "NODE2/ZOV.EXE"), image);
  PaneOptions options;
  options.redirect = "--target 'C:\\NODE2\\ZOV.EXE'";
  run.pane.Start(options);
  ASSERT_TRUE(run.pane.WaitFor("Type of BBS ZOV will assume"));
  run.pane.Keys({"Escape"});
  EXPECT_TRUE(run.pane.CutMessage("ZOVCFG aborted, no changes made !", 12));
  ASSERT_TRUE(run.pane.WaitForEnd(run.status));
  EXPECT_EQ(run.status, 16);
  EXPECT_TRUE(testsupport::ReadFile(run.pane.Host('C', "NODE2/ZOV.EXE")) == image);
}

// Scripts run them without any terminal: no tty on any of the three streams, no TERM.
TEST(CommandLine, TheSettingsFormsNeedNoTerminal) {
  testsupport::TempDir dir;
  const std::string drive = dir / "C";
  const Bytes record = testsupport::MakeRecord(Lister().id, zov::RecordSize);
  testsupport::WriteFile(drive + "/ZOV.EXE", testsupport::MakeExe(6000, 2345, record));
  const std::string program = testsupport::ShellQuote(Lister().binary);
  const std::string out = dir / "out", err = dir / "err";
  const std::string env = "cd " + testsupport::ShellQuote(drive) +
                          " && env -u TERM DOSDRIVE_C=" + testsupport::ShellQuote(drive) +
                          " DOSPATH= ";
  EXPECT_EQ(Shell(env + program + " --show </dev/null >" + testsupport::ShellQuote(out) + " 2>" +
                  testsupport::ShellQuote(err)),
            0)
      << testsupport::ReadText(err);
  EXPECT_EQ(testsupport::ReadText(out).rfind("BbsType = ", 0), 0u) << testsupport::ReadText(out);
  EXPECT_EQ(Shell(env + program + " --set TopRuler=Y </dev/null >" + testsupport::ShellQuote(out) +
                  " 2>" + testsupport::ShellQuote(err)),
            0)
      << testsupport::ReadText(err);
  EXPECT_EQ(testsupport::ReadFile(drive + "/ZOV.EXE").at(2345 + zov::TopRuler), 1);

  // A host path relative to the current directory, with a name DOS could not give.
  Bytes other = record;
  other[zov::BbsType] = 3;
  testsupport::WriteFile(drive + "/copies/zov-node-two.exe", testsupport::MakeExe(6000, 99, other));
  EXPECT_EQ(Shell(env + program + " --show --target copies/zov-node-two.exe >" +
                  testsupport::ShellQuote(out) + " 2>" + testsupport::ShellQuote(err)),
            0)
      << testsupport::ReadText(err);
  EXPECT_EQ(testsupport::ReadText(out).rfind("BbsType = 3 (Remote Access 1.xx)\n", 0), 0u);
  // Output that cannot be written is a failure, not a success with nothing printed.
  EXPECT_EQ(Shell(env + program + " --show >/dev/full 2>" + testsupport::ShellQuote(err)), 16);
  EXPECT_EQ(testsupport::ReadText(err), "zovcfg: cannot write the settings\n");
}

// A sysop who starts DOSBox without -conf has the drives in the emulator's own file; run from
// the BBS folder with nothing set, the installer finds them there, as the emulator does.
TEST(CommandLine, TheEmulatorsOwnConfigurationIsFoundWithoutBeingNamed) {
  testsupport::TempDir dir;
  const std::string bbs = dir / "srv/bbs";
  const Bytes record = testsupport::MakeRecord(Lister().id, zov::RecordSize);
  testsupport::WriteFile(bbs + "/BBS/ZOV.EXE", testsupport::MakeExe(6000, 2345, record));
  testsupport::WriteText(bbs + "/BBS/HELP.ASC", "help");
  testsupport::WriteText(dir / "home/.dosbox/dosbox-0.74-3.conf",
                         "# This is the configuration file for DOSBox 0.74-3.\n[autoexec]\n"
                         "mount c " +
                             bbs + "\npath C:\\BBS\nc:\n");
  const std::string program = testsupport::ShellQuote(Lister().binary);
  const std::string out = dir / "out", err = dir / "err";
  const std::string env = "cd " + testsupport::ShellQuote(bbs + "/BBS") +
                          " && env -i HOME=" + testsupport::ShellQuote(dir / "home") +
                          " PATH=/usr/bin:/bin ";
  EXPECT_EQ(Shell(env + program + " --drives >" + testsupport::ShellQuote(out) + " 2>" +
                  testsupport::ShellQuote(err)),
            0)
      << testsupport::ReadText(err);
  EXPECT_EQ(testsupport::ReadText(out),
            "configuration: " + dir / "home/.dosbox/dosbox-0.74-3.conf" +
                "\n"
                "variant: 0.74 (named by DOSBOX_VARIANT or by the configuration file)\n"
                "C: " +
                std::filesystem::canonical(bbs).string() +
                "\n"
                "Z: the emulator's own, which holds no host folder\n"
                "PATH: C:\\BBS\n"
                "current: C:\\BBS\n");
  // C: is the emulator's, not the folder the installer was started in.
  EXPECT_EQ(Shell(env + program + " --set 'AscHelpFile=C:\\BBS\\HELP.ASC' >" +
                  testsupport::ShellQuote(out) + " 2>" + testsupport::ShellQuote(err)),
            0)
      << testsupport::ReadText(err);
}

// --drives and --dir are how a user finds out why the installer refuses: they work where the
// installer does not, started on no drive or with no drive a host folder, and the dialog's
// and --show's refusal comes after the line that says what was passed over.
TEST(CommandLine, DrivesAndDirWorkWhereTheInstallerRefuses) {
  testsupport::TempDir dir;
  testsupport::WriteText(dir / "srv/bbs/AREAS.BBS", "areas");
  testsupport::MakeDirs(dir / "elsewhere");
  testsupport::WriteText(dir / "gone.conf", "[autoexec]\nmount c " + dir / "gone" + "\nc:\n");
  const std::string program = testsupport::ShellQuote(Lister().binary);
  const std::string out = dir / "out", err = dir / "err";
  const std::string redirect =
      " >" + testsupport::ShellQuote(out) + " 2>" + testsupport::ShellQuote(err);
  const std::string onNoDrive =
      "cd " + testsupport::ShellQuote(dir / "elsewhere") +
      " && env -i PATH=/usr/bin:/bin HOME=" + testsupport::ShellQuote(dir / "elsewhere") +
      " DOSDRIVE_C=" + testsupport::ShellQuote(dir / "srv/bbs") + " ";
  EXPECT_EQ(Shell(onNoDrive + program + " --dir 'C:\\'" + redirect), 0)
      << testsupport::ReadText(err);
  EXPECT_NE(testsupport::ReadText(out).find("AREAS.BBS"), std::string::npos);
  EXPECT_EQ(Shell(onNoDrive + program + " --drives" + redirect), 0);
  EXPECT_NE(testsupport::ReadText(out).find("current: Z:\\\n"), std::string::npos)
      << testsupport::ReadText(out);
  EXPECT_EQ(Shell(onNoDrive + program + " --show" + redirect), 16);
  EXPECT_NE(testsupport::ReadText(err).find("lies on no DOS drive"), std::string::npos);

  const std::string noDrive =
      "cd " + testsupport::ShellQuote(dir / "elsewhere") +
      " && env -i PATH=/usr/bin:/bin DOSBOX_CONF=" + testsupport::ShellQuote(dir / "gone.conf") +
      " ";
  const std::string passedOver = "zovcfg: " + dir / "gone.conf" + ":2: mount C: " + dir / "gone" +
                                 ": No such file or directory; the emulator mounts no drive C: "
                                 "there\n";
  EXPECT_EQ(Shell(noDrive + program + " --show" + redirect), 16);
  EXPECT_EQ(testsupport::ReadText(err),
            passedOver + "zovcfg: no DOS drive is mapped (set DOSDRIVE_C to a directory)\n");
  EXPECT_EQ(Shell(noDrive + program + " --drives" + redirect), 0);
  EXPECT_EQ(testsupport::ReadText(err), passedOver);
  EXPECT_NE(testsupport::ReadText(out).find("C: left out: folder " + dir / "gone"),
            std::string::npos)
      << testsupport::ReadText(out);
}

// What a script meets: a standard stream closed or unreadable, a file-size limit. The target
// never takes the number of a closed stream (messages would be written into it), what cannot be
// read is a failure and not an empty list of changes, and a refused write puts the old bytes
// and stamp back.
TEST(CommandLine, ScriptsHostileWorldsLeaveTheTargetWholeAndSaySo) {
  struct Case {
    const char* what;
    std::string wrapper;    // sh words before the program
    std::string arguments;  // sh words after it; DIR is a directory
    int code;
    bool stored;        // TopRuler set to Y, nothing else changed
    std::string error;  // standard error, when it is open; @ stands for the target's host path
  };
  const Case cases[] = {
      {"a refusal with standard error closed", "", "--set 'TagPath=C:\\NOPE' 2>&-", 16, false, ""},
      {"a store with every stream closed", "", "--set TopRuler=Y <&- >&- 2>&-", 0, true, ""},
      {"a show with standard output closed", "", "--show >&-", 16, false,
       "zovcfg: cannot write the settings\n"},
      {"an apply of a closed standard input", "", "--apply - <&-", 16, false,
       "zovcfg: standard input: cannot be read\n"},
      {"an apply of a directory", "", "--apply DIR", 16, false, "zovcfg: DIR: cannot be read\n"},
      {"an apply of an endless device", "", "--apply /dev/zero", 16, false,
       "zovcfg: /dev/zero: larger than any file of settings (1 MiB)\n"},
      {"an endless standard input", "", "--apply - </dev/zero", 16, false,
       "zovcfg: standard input: larger than any file of settings (1 MiB)\n"},
      {"the version into a full disk", "", "--version >/dev/full", 16, false,
       "zovcfg: cannot write to standard output\n"},
      {"the usage with standard output closed", "", "--help >&-", 16, false,
       "zovcfg: cannot write to standard output\n"},
      {"a file-size limit 20 bytes into the block", ScriptTarget::LimitInBlock, "--set TopRuler=Y",
       16, false,
       "zovcfg: @: File too large; the old bytes are "
       "back\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScriptTarget target(ScriptTarget::RulerOff());
    testsupport::MakeDirs(target.drive + "/DIR");
    const std::string err = target.dir / "err";
    // The redirections of the case come after the one to the file, so that 2>&- wins.
    EXPECT_EQ(Shell("{ " + target.Command(c.wrapper, c.arguments) + "; } 2>" +
                    testsupport::ShellQuote(err)),
              c.code);
    target.ExpectRuler(c.stored);
    EXPECT_EQ(testsupport::ReadText(err), target.WithPath(c.error));
  }
}

// Each call of the store failing, as the tracer makes it fail, and a target moved away while
// the block's write waits: the exit code and standard error say what is on the disk, the
// file holds exactly that. 16: nothing written; 17: written, a step after it failed; 18:
// written into the file that was moved away, the one now under the name untouched.
TEST(CommandLine, EveryOutcomeOfTheStoreIsToldAsItIs) {
  if (Shell("strace -o /dev/null true 2>/dev/null") != 0)
    GTEST_SKIP() << "strace cannot trace here";
  struct Case {
    const char* what;
    std::string tracing;    // strace's options, the target's path standing for @
    std::string meanwhile;  // sh run beside the program, in the drive's folder
    int code;
    bool stored;        // TopRuler set to Y in the file at the target's path (18: in ZOV.OLD)
    std::string error;  // @ stands for the target's host path
  };
  const Case cases[] = {
      {"the block's write takes nothing", "-e inject=pwrite64:retval=0:when=1", "", 16, false,
       "zovcfg: @: wrote 0 of 432 bytes; nothing written\n"},
      {"the block's flush fails", "-e inject=fdatasync:error=EIO:when=1", "", 16, false,
       "zovcfg: @: Input/output error; the old bytes are back\n"},
      {"the close of the written file fails", "-P @ -e trace=close -e inject=close:error=EIO", "",
       17, true,
       "zovcfg: @: the new settings are written; closing it failed: Input/output error\n"},
      {"the stamp cannot be set: the write's own time stands", "-e inject=utimensat:error=EPERM",
       "", 0, true, ""},
      {"the target moved away and copied back while the write waits",
       "-e inject=pwrite64:delay_enter=1500000:when=1",
       "sleep 0.5; mv ZOV.EXE ZOV.OLD && cp -p ZOV.OLD ZOV.EXE", 18, false,
       "zovcfg: @: the new settings went into the file that stood here when it was read; it "
       "was moved away meanwhile: what C:\\ZOV.EXE leads to now was not written\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScriptTarget target(ScriptTarget::RulerOff());
    const std::string err = target.dir / "err";
    std::string tracing = c.tracing;
    if (const size_t at = tracing.find('@'); at != std::string::npos) {
      tracing.replace(at, 1, testsupport::ShellQuote(target.path));
    }
    const std::string beside =
        c.meanwhile.empty()
            ? ""
            : "( cd " + testsupport::ShellQuote(target.drive) + " && " + c.meanwhile + " ) & ";
    EXPECT_EQ(Shell(beside + "{ " +
                    target.Command("strace -qq -o /dev/null " + tracing,
                                   "--set TopRuler=Y --target 'C:\\ZOV.EXE'") +
                    "; } 2>" + testsupport::ShellQuote(err) + "; status=$?; wait; exit $status"),
              c.code);
    EXPECT_EQ(testsupport::ReadText(err), target.WithPath(c.error));
    target.ExpectRuler(c.stored);
    if (c.code == 18) {
      EXPECT_TRUE(testsupport::ReadFile(target.drive + "/ZOV.OLD") == target.RulerOn());
    }
  }
}

// A folder the host cannot read for want of file descriptors is no missing folder: the
// command line says what the host said, never "Path does not exist", and writes nothing.
TEST(CommandLine, AFolderThatCannotBeReadIsNoMissingOne) {
  const ScriptTarget target(ScriptTarget::RulerOff());
  testsupport::MakeDirs(target.drive + "/BBS/TAG");
  const std::string err = target.dir / "err";
  // Standard input, output and error, then the target: the folder's listing finds none left.
  EXPECT_EQ(Shell("{ " + target.Command("prlimit --nofile=4 --", "--set 'TagPath=C:\\BBS\\TAG'") +
                  "; } 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- 2>" + testsupport::ShellQuote(err)),
            16);
  EXPECT_EQ(testsupport::ReadText(err),
            "zovcfg: TagPath: Too many open files (reading " + target.drive + ")\n");
  target.ExpectRuler(false);
}

// A signal that comes while --set writes the block waits until the store is over: the block
// written, flushed and stamped, or, when the write is refused part-way, the old bytes and stamp
// put back; only then does the program die of it, unless it was started with the signal
// ignored (nohup). The tracer sends each signal as the named system call of the store begins,
// so it arrives as that call returns.
TEST(CommandLine, ASignalDuringTheStoreWaitsUntilTheFileIsWhole) {
  if (Shell("strace -o /dev/null true 2>/dev/null") != 0)
    GTEST_SKIP() << "strace cannot trace here";
  struct Case {
    const char* signal;
    int number;
    const char* call;
    bool limited;  // a file-size limit 20 bytes into the block: the first write is cut short
    bool ignored = false;  // started with the signal ignored: it changes nothing
  };
  const Case cases[] = {
      {"TERM", 15, "pwrite64", true},     {"HUP", 1, "pwrite64", true},
      {"USR1", 10, "pwrite64", true},     {"INT", 2, "fdatasync", false},
      {"ALRM", 14, "utimensat", false},   {"HUP", 1, "pwrite64", false, true},
      {"INT", 2, "pwrite64", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signal) + " at " + c.call + (c.limited ? " under a limit" : "") +
                 (c.ignored ? ", ignored" : ""));
    Bytes record = testsupport::MakeRecord(Lister().id, zov::RecordSize);
    record[zov::BbsType] = 1;  // within the 20 bytes a limited first write gets through
    record[zov::TopRuler] = 0;
    const ScriptTarget target(record);
    const std::string command =
        (c.ignored ? "trap '' " + std::string(c.signal) + "; " : "") +
        target.Command(std::string(c.limited ? ScriptTarget::LimitInBlock : "") +
                           " strace -o /dev/null -e inject=" + c.call + ":signal=" + c.signal +
                           ":when=1",
                       "--set BbsType=4 TopRuler=Y 2>/dev/null; exit $?");
    EXPECT_EQ(Shell(command), c.ignored ? (c.limited ? 16 : 0) : 128 + c.number);
    Bytes expected = target.image;
    if (!c.limited) {
      expected[ScriptTarget::Offset + zov::BbsType] = 4;
      expected[ScriptTarget::Offset + zov::TopRuler] = 1;
    }
    EXPECT_TRUE(testsupport::ReadFile(target.path) == expected);
    EXPECT_EQ(testsupport::MtimeNs(target.path) == target.stamp, c.limited);
  }
}

// A store flushes once: the block written, then the stamp the close would give set, then one
// flush that carries both, and nothing after it. A stamp set after the flush would not be
// covered by it; a second flush at the close costs as much again.
TEST(CommandLine, AStoreFlushesOnceWithTheStampBeforeTheFlush) {
  if (Shell("strace -o /dev/null true 2>/dev/null") != 0)
    GTEST_SKIP() << "strace cannot trace here";
  Bytes record = testsupport::MakeRecord(Lister().id, zov::RecordSize);
  record[zov::TopRuler] = 0;
  const ScriptTarget target(record);
  const std::string trace = target.dir / "trace";
  ASSERT_EQ(Shell(target.Command("strace -qq -e trace=pwrite64,utimensat,fdatasync,fsync,syncfs,"
                                 "sync_file_range -e signal=none -o " +
                                     testsupport::ShellQuote(trace),
                                 "--set TopRuler=Y")),
            0);
  std::istringstream lines(testsupport::ReadText(trace));
  std::string calls;
  for (std::string line; std::getline(lines, line);) calls += line.substr(0, line.find('(')) + " ";
  EXPECT_EQ(calls, "pwrite64 utimensat fdatasync ");
  Bytes expected = target.image;
  expected[ScriptTarget::Offset + zov::TopRuler] = 1;
  EXPECT_TRUE(testsupport::ReadFile(target.path) == expected);
  EXPECT_NE(testsupport::MtimeNs(target.path), target.stamp);
}

}  // namespace
}  // namespace e2e
