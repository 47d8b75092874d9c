// zovcfg.exe and zokcfg.exe, the Windows build, under wine in tmux, each typed the same answers
// as the Linux programs in a pane beside it: the same records stored, ESC leaving the file
// untouched, a second installer kept out while one holds the file, and --show --json read
// back by --apply. Skipped until the Windows build exists (cmake --preset windows; run-tests.sh
// runs these after it).
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"
#include "tests/e2e/shell_command.h"
#include "tests/support/block_layouts.h"
#include "tests/support/fixture_exe.h"
#include "tests/support/question_texts.h"

namespace e2e {
namespace {

using testsupport::MakeDirs;
using testsupport::ShellQuote;

const std::string kWindowsBuild = ZCFG_WINDOWS_BUILD_DIR;
const std::string kWineRun = std::string(ZCFG_SOURCE_DIR) + "/tools/wine-run.sh";
const std::string kPrefix = kWindowsBuild + "/wine-prefix";
const std::string kZovExe = kWindowsBuild + "/lister/zovcfg.exe";
const std::string kZokExe = kWindowsBuild + "/compiler/zokcfg.exe";

bool WindowsBuilt() {
  return std::filesystem::exists(kZovExe) && std::filesystem::exists(kZokExe) &&
         Shell("command -v wine >/dev/null") == 0;
}

#define REQUIRE_WINDOWS_BUILD()                                                   \
  do {                                                                            \
    E2E_REQUIRE_TMUX();                                                           \
    if (!WindowsBuilt()) GTEST_SKIP() << "no Windows build in " << kWindowsBuild; \
  } while (0)

// The installer as the Windows build has it, started through wine.
Installer OnWine(const Installer& onLinux, const std::string& exe) {
  Installer installer = onLinux;
  installer.binary = exe.c_str();
  return installer;
}

// zovcfg.exe from the shell, without a terminal, with drive C: on driveC.
std::string CommandLine(const std::string& driveC) {
  return "cd " + ShellQuote(driveC) + " && DOSDRIVE_C=" + ShellQuote(driveC) +
         " DOSPATH= " + ShellQuote(kWineRun) + " " + ShellQuote(kPrefix) + " " +
         ShellQuote(kZovExe);
}

PaneOptions WineOptions() {
  PaneOptions options;
  options.launcher = ShellQuote(kWineRun) + " " + ShellQuote(kPrefix);
  return options;
}

// A run through every question and colour, answers changed and kept in turn.
void AnswerZov(InstallerPane& pane) {
  MakeDirs(pane.Host('C', "TAGS"));
  const std::vector<std::pair<const char*, const char*>> steps = {
      {testsupport::zov::BbsPrompt, "3"},
      {testsupport::zov::Prompts[1], "d:\\out\\list.are"},
      {testsupport::zov::Prompts[4], "c:\\tags\\"},
      {testsupport::zov::Prompts[6], "y"},
      {testsupport::zov::Prompts[9], "d/M/y"}};
  size_t step = 0;
  const char* const* prompts = testsupport::zov::Prompts;
  for (int question = -1; question < 10; ++question) {
    const char* prompt = question < 0 ? testsupport::zov::BbsPrompt : prompts[question];
    ASSERT_TRUE(pane.WaitFor(prompt));
    if (step < steps.size() && steps[step].first == prompt) pane.Text(steps[step++].second);
    pane.Keys({"Enter"});
  }
  for (int pick = 0; pick < 21; ++pick) {
    ASSERT_TRUE(pane.WaitFor(testsupport::zov::ColorNames[pick]));
    const char* moves[] = {"", "n", "pp", "t"};
    pane.Text(moves[pick % 4]);
    pane.Keys({"Enter"});
    pane.Text(pick % 2 ? "y" : "n");
    pane.Keys({"Enter"});
  }
}

void AnswerZok(InstallerPane& pane) {
  ASSERT_TRUE(pane.WaitFor(testsupport::zok::BbsPrompt));
  pane.Text("3");
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(testsupport::zok::AreaPrompt));
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(testsupport::zok::AlternatePrompt));
  pane.Text("d:\\cdrom\\files");
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(testsupport::zok::CompiledPrompt));
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(testsupport::zok::CompiledAreaPrompt));
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(testsupport::zok::ShortMomentPrompt));
  pane.Text("n");
  pane.Keys({"Enter"});
}

struct Case {
  const char* why;
  const Installer& (*onLinux)();
  const std::string* exe;
  void (*prepare)(InstallerPane&);
  void (*answer)(InstallerPane&);
};

const Case kCases[] = {
    {"zovcfg, every question and colour", Lister, &kZovExe, zov::PrepareSample, AnswerZov},
    {"zokcfg, Remote Access 1.xx with its alternate path", Compiler, &kZokExe, zok::PrepareSample,
     AnswerZok},
};

TEST(WindowsInTmux, TheSameAnswersStoreTheSameRecordAsOnLinux) {
  REQUIRE_WINDOWS_BUILD();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    const Installer windows = OnWine(c.onLinux(), *c.exe);
    InstallerPane linuxPane(c.onLinux());
    InstallerPane windowsPane(windows);
    c.prepare(linuxPane);
    c.prepare(windowsPane);
    windowsPane.record = linuxPane.record;
    linuxPane.Start();
    windowsPane.Start(WineOptions());
    ASSERT_NO_FATAL_FAILURE(c.answer(linuxPane));
    ASSERT_NO_FATAL_FAILURE(c.answer(windowsPane));
    int linuxStatus = -1, windowsStatus = -1;
    ASSERT_TRUE(linuxPane.WaitForEnd(linuxStatus, 20000));
    ASSERT_TRUE(windowsPane.WaitForEnd(windowsStatus, 20000)) << windowsPane.Screen();
    EXPECT_EQ(linuxStatus, 0);
    EXPECT_EQ(windowsStatus, 0) << windowsPane.Stderr();
    EXPECT_NE(linuxPane.StoredBlock(), linuxPane.record) << "the answers changed nothing";
    EXPECT_EQ(windowsPane.StoredBlock(), linuxPane.StoredBlock());
    // The store gives the file the time of the close, as on Linux.
    EXPECT_GT(testsupport::MtimeNs(windowsPane.TargetPath()),
              int64_t{InstallerPane::OldStamp} * 1000000000);
  }
}

// While the dialog holds the file a second installer is refused; ESC then leaves the file as
// it was, bytes and stamp.
TEST(WindowsInTmux, ASecondInstallerIsKeptOutAndEscapeLeavesTheFileUntouched) {
  REQUIRE_WINDOWS_BUILD();
  const Installer windows = OnWine(Lister(), kZovExe);
  InstallerPane pane(windows);
  zov::PrepareSample(pane);
  pane.Start(WineOptions());
  ASSERT_TRUE(pane.WaitFor(testsupport::zov::BbsPrompt));
  EXPECT_EQ(pane.Snap().RowOf(Lister().title), 2);
  EXPECT_EQ(Shell(CommandLine(pane.Drive('C')) +
                  " --set TopRuler=Y 2>&1 | grep -q 'in use by another program'"),
            0)
      << "the second installer was not refused as locked out";
  pane.Keys({"Escape"});
  ASSERT_TRUE(pane.WaitFor(Lister().abortMessage));
  pane.Keys({"Enter"});
  int status = -1;
  ASSERT_TRUE(pane.WaitForEnd(status, 20000));
  pane.ExpectUntouched();
}

TEST(WindowsInTmux, ShowAsJsonIsReadBackByApply) {
  REQUIRE_WINDOWS_BUILD();
  testsupport::TempDir dir;
  const Installer& lister = Lister();
  Bytes record =
      testsupport::MakeRecord(lister.id, lister.layout->back().offset + lister.layout->back().size);
  testsupport::PutZovSample(record);
  const std::string driveC = dir / "C";
  testsupport::MakeZovSampleFiles(driveC);
  const std::string target = driveC + "/ZOV.EXE";
  testsupport::WriteFile(target, testsupport::MakeExe(6000, 2345, record));
  const std::string run = CommandLine(driveC);
  ASSERT_EQ(Shell(run + " --set TopRuler=Y 'FileNameColor=Yellow on Blue' </dev/null"), 0);
  const Bytes changed = testsupport::ReadFile(target);
  ASSERT_NE(changed, testsupport::MakeExe(6000, 2345, record));
  ASSERT_EQ(Shell(run + " --show --json >" + ShellQuote(dir / "node.json")), 0);
  ASSERT_EQ(Shell(run + " --set TopRuler=N 'FileNameColor=Red on Black' </dev/null"), 0);
  ASSERT_NE(testsupport::ReadFile(target), changed);
  ASSERT_EQ(Shell(run + " --apply - <" + ShellQuote(dir / "node.json")), 0);
  EXPECT_EQ(testsupport::ReadFile(target), changed);
}

// A host path as a Windows program under wine is given it and spells it: drive Z: is the
// Linux root.
std::string OnWineDrive(const std::string& linuxPath) {
  std::string path = "Z:" + linuxPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// What a Windows user meets on the command line: --help in Windows' own terms, the Windows
// path of ZOV.EXE taken for --target where its letter is no DOS drive, drives and host files
// told in Windows' spelling, and a name that leads to a file both on its DOS drive and on the
// host refused with a spelling for each, which then opens that file.
TEST(WindowsInTmux, AWindowsUserWritesWindowsPaths) {
  REQUIRE_WINDOWS_BUILD();
  testsupport::TempDir dir;
  const std::string out = dir / "out", err = dir / "err";
  const auto run = [&](const std::string& environment, const std::string& arguments) {
    return Shell("cd " + ShellQuote(dir / "BBSROOT") + " && " + environment + " " +
                 ShellQuote(kWineRun) + " " + ShellQuote(kPrefix) + " " + ShellQuote(kZovExe) +
                 " " + arguments + " </dev/null >" + ShellQuote(out) + " 2>" + ShellQuote(err));
  };
  // CRLF from the console's text mode: compared line by line.
  const auto text = [](const std::string& path) {
    std::string read = testsupport::ReadText(path);
    std::string lines;
    for (const char c : read) {
      if (c != '\r') lines += c;
    }
    while (!lines.empty() && lines.back() == '\n') lines.pop_back();
    return lines;
  };
  MakeDirs(dir / "BBSROOT");
  ASSERT_EQ(run("", "--help"), 0) << text(err);
  const std::string help = text(out);
  for (const char* wanted :
       {"\n  DOSBOX_CONF             config files (';' between), else the emulator's own\n",
        "(DOSDRIVE_C=C:\\BBSROOT)\n", "\n  USERPROFILE ", "\n  LOCALAPPDATA "}) {
    EXPECT_NE(help.find(wanted), std::string::npos) << wanted << "\n" << help;
  }
  // The rule of --target, its lines joined as they are read.
  std::string joined = help;
  for (size_t at; (at = joined.find("\n                  ")) != std::string::npos;) {
    joined.replace(at, 19, " ");
  }
  EXPECT_NE(joined.find("a DOS name (C:\\BBS\\ZOV.EXE) when its drive letter is a DOS drive, a "
                        "host path (C:\\BBSROOT\\BBS\\ZOV.EXE) when it is not or when only "
                        "the host has that file, and refused when both have one"),
            std::string::npos)
      << joined;
  for (const char* unwanted : {"/srv/bbs", "':' between", "\n  HOME ", "\n  TERM ", "128+n"}) {
    EXPECT_EQ(help.find(unwanted), std::string::npos) << unwanted << "\n" << help;
  }

  Bytes record = testsupport::MakeRecord(Lister().id, zov::RecordSize);
  record[zov::BbsType] = 1;
  testsupport::WriteFile(dir / "BBSROOT/BBS/ZOV.EXE", testsupport::MakeExe(6000, 2345, record));
  const std::string root = OnWineDrive(dir / "BBSROOT");
  const std::string mounted = "DOSDRIVE_C=" + ShellQuote(root) + " DOSPATH='C:\\BBS'";
  const std::string hostExe = root + "\\BBS\\ZOV.EXE";
  ASSERT_EQ(run(mounted, "--get BbsType --target " + ShellQuote(hostExe)), 0) << text(err);
  EXPECT_EQ(text(out), "1 (QuickBBS)");
  ASSERT_EQ(run(mounted, "--drives"), 0) << text(err);
  EXPECT_NE(text(out).find("\nC: " + root + "\n"), std::string::npos) << text(out);
  testsupport::SetMode(dir / "BBSROOT/BBS/ZOV.EXE", 0444);
  EXPECT_EQ(run(mounted, "--set TopRuler=Y"), 16);
  EXPECT_EQ(text(err), "zovcfg: " + hostExe + ": read-only (its owner has no write permission)");
  testsupport::SetMode(dir / "BBSROOT/BBS/ZOV.EXE", 0644);

  // Drive Z: mounted from a folder that holds the same path, each name cut to 8.3 as DOS
  // cuts the over-long names it is given: Z:\...\ZOV.EXE leads to a file either way.
  std::string twin = dir / "zdrive";
  const std::string host = dir / "BBSROOT/BBS";
  for (size_t at = 0; at < host.size();) {
    const size_t end = std::min(host.find('/', at + 1), host.size());
    twin += "/" + host.substr(at + 1, std::min<size_t>(end - at - 1, 8));
    at = end;
  }
  Bytes other = record;
  other[zov::BbsType] = 4;
  testsupport::WriteFile(twin + "/ZOV.EXE", testsupport::MakeExe(6000, 2345, other));
  const std::string twice = mounted + " DOSDRIVE_Z=" + ShellQuote(OnWineDrive(dir / "zdrive"));
  EXPECT_EQ(run(twice, "--get BbsType --target " + ShellQuote(hostExe)), 16);
  const std::string onDrive = "\\\\?\\" + OnWineDrive(twin + "/ZOV.EXE");
  const std::string onHost = "\\\\?\\" + hostExe;
  EXPECT_EQ(text(err), "zovcfg: --target " + hostExe + " names two files; write --target " +
                           onDrive + " for the one on DOS drive Z:, --target " + onHost +
                           " for the host's");
  ASSERT_EQ(run(twice, "--get BbsType --target " + ShellQuote(onDrive)), 0) << text(err);
  EXPECT_EQ(text(out), "4 (SBBS)");
  ASSERT_EQ(run(twice, "--get BbsType --target " + ShellQuote(onHost)), 0) << text(err);
  EXPECT_EQ(text(out), "1 (QuickBBS)");
}

}  // namespace
}  // namespace e2e
