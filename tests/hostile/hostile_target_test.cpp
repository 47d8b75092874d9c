// Broken and hostile targets and records: whatever the installer meets, it ends with a clear
// message (or passes the thing by as not found), writes nothing it should not, never reads
// past a field and never hangs.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "compiler/compiler_installer.h"
#include "tests/lister/lister_fixture.h"

namespace {

using namespace listertest;
using testsupport::Bytes;

enum class Thing { Directory, Fifo, Socket, DanglingLink, LoopingLink };

void MakeThing(Thing thing, const std::string& path) {
  switch (thing) {
    case Thing::Directory: testsupport::MakeDirs(path); break;
    case Thing::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
    case Thing::Socket: {
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_GE(fd, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(path.size(), sizeof address.sun_path);
      std::strcpy(address.sun_path, path.c_str());
      ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      close(fd);
      break;
    }
    case Thing::DanglingLink: ASSERT_EQ(symlink("nowhere/ZOV.EXE", path.c_str()), 0); break;
    case Thing::LoopingLink: ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0); break;
  }
}

mode_t TypeOf(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

struct HostileCase {
  const char* what;
  Thing thing;
};

const HostileCase kThings[] = {
    {"directory", Thing::Directory},        {"FIFO", Thing::Fifo},
    {"socket", Thing::Socket},              {"dangling link", Thing::DanglingLink},
    {"looping link", Thing::LoopingLink},
};

class HostileExecutable : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileExecutable, IsNotFound) {
  ListerRun run;
  const std::string path = run.ExePath();
  MakeThing(GetParam().thing, path);
  const mode_t type = TypeOf(path);
  testsupport::ScriptedSession& session = run.session;
  std::vector<std::string> seen;
  session.kit.onTime = [&](const textkit::ScriptedKit& kit) {
    seen.push_back(testsupport::TrimRight(kit.TextAt(23, 21, 50)));
  };
  EXPECT_EQ(session.Run(lister::ListerInstaller()), 16);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "ZOV.EXE not found on DOS path");
  EXPECT_EQ(TypeOf(path), type) << "the thing itself was changed";
}

INSTANTIATE_TEST_SUITE_P(Things, HostileExecutable, ::testing::ValuesIn(kThings));

class HostileOldConfig : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileOldConfig, IsNotOffered) {
  ListerRun run;
  MakeThing(GetParam().thing, run.session.Host('C', "ZOV.CFG"));
  run.Type(Keys(Esc));
  EXPECT_EQ(run.Run(), 16);
  ASSERT_FALSE(run.messages.empty());
  EXPECT_EQ(run.messages.back().text, "ZOVCFG aborted, no changes made !");
  // No import lines: the BBS explanation starts right at the first dialog row.
  EXPECT_EQ(run.messages.back().rows[5].substr(2, 18), "You can now select");
  run.ExpectFileUntouched();
}

INSTANTIATE_TEST_SUITE_P(Things, HostileOldConfig, ::testing::ValuesIn(kThings));

// A target beyond what a 32-bit signed patch offset can address is refused at opening, so no
// offset can ever be wrong; the sparse file costs no disk.
TEST(HugeExecutable, IsRefusedWithoutBeingWritten) {
  constexpr off_t Huge = (off_t{1} << 31) + 8192;
  for (const off_t idAt : {off_t{5000}, Huge - 4000}) {
    ListerRun run;
    const std::string path = run.ExePath();
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, Huge), 0);
    ASSERT_EQ(pwrite(fd, run.record.data(), run.record.size(), idAt),
              static_cast<ssize_t>(run.record.size()));
    close(fd);
    testsupport::SetMtime(path, 946684800);
    std::vector<std::string> seen;
    run.session.kit.onTime = [&](const textkit::ScriptedKit& kit) {
      seen.push_back(testsupport::TrimRight(kit.TextAt(23, 21, 50)));
    };
    EXPECT_EQ(run.session.Run(lister::ListerInstaller()), 16);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "I/O error on ZOV.EXE or trashed EXE file") << "id at " << idAt;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, Huge);
    EXPECT_EQ(st.st_mtim.tv_sec, 946684800);
    Bytes back(run.record.size());
    const int rfd = open(path.c_str(), O_RDONLY);
    ASSERT_EQ(pread(rfd, back.data(), back.size(), idAt), static_cast<ssize_t>(back.size()));
    close(rfd);
    EXPECT_TRUE(back == run.record);
  }
}

// Every flag and colour byte value, as the block may hold it: ENTER keeps a colour whatever it
// is (blink included), and a flag that is neither 0 nor 1 is asked until it is answered.
class EveryByteValue : public ::testing::TestWithParam<int> {};

TEST_P(EveryByteValue, FlagsBecomeZeroOrOneAndColoursStay) {
  const auto value = static_cast<uint8_t>(GetParam());
  ListerRun run;
  for (size_t flag = ScrollNoClear; flag <= OnlySpecifiedA; ++flag) run.record[flag] = value;
  for (size_t color = FirstColor; color <= TaggedFileCharColor; ++color) run.record[color] = value;
  const Script flagKeys = value <= 1 ? Keys(Enter) : Keys("\rY\r");
  run.Type(Repeat(Keys(Enter), 6) + Repeat(flagKeys, 4) + Keys(Enter) + KeepColors(21));
  ASSERT_EQ(run.Run(), 0);
  Bytes expected = run.record;
  for (size_t flag = ScrollNoClear; flag <= OnlySpecifiedA; ++flag) expected[flag] = value == 0 ? 0 : 1;
  run.ExpectStored(expected);
  run.ExpectRestOfFileKept();
}

INSTANTIATE_TEST_SUITE_P(Values, EveryByteValue, ::testing::Range(0, 256));

// Strings as no installer wrote them: a length byte past the capacity, control bytes, 0FFh and
// the whole upper half of the code page. They are shown cut to the field and stored back
// without a byte beyond the field being read or written.
TEST(HostileStrings, AreShownWithinTheirFieldAndStoredCut) {
  ListerRun run;
  // CompiledFile claims 255 characters; its 79 real ones are a valid path.
  const std::string longPath = "C:\\" + std::string(76, 'A');
  PutString(run.record, CompiledFile, longPath);
  run.record[CompiledFile] = 255;
  // AscHelpFile holds control bytes and 0FFh: no such file, so it is refused and cleared.
  const std::string controls = std::string("C:\x01\x07\x1b[2J\xFF", 9);
  PutString(run.record, AscHelpFile, controls);
  // DateFormat claims 200 characters of the upper half.
  for (int i = 0; i < 8; ++i) run.record[DateFormat + 1 + i] = static_cast<uint8_t>(0x80 + i * 16);
  run.record[DateFormat] = 200;
  // TagPath holds every byte from 80h up to its capacity: refused, then cleared.
  for (int i = 0; i < 67; ++i) run.record[TagPath + 1 + i] = static_cast<uint8_t>(0x80 + i);
  run.record[TagPath] = 67;

  run.Type(Repeat(Keys(Enter), 3) + Keys("\r \r") + Keys(Enter) + Keys("\r \r") +
           Repeat(Keys(Enter), 5) + KeepColors(19));
  ASSERT_EQ(run.Run(), 0);

  Bytes expected = run.record;
  expected[CompiledFile] = 68;  // cut to the entry's maximum length
  expected[AscHelpFile] = 0;
  expected[DateFormat] = 8;
  expected[TagPath] = 0;
  expected[TagOptionLetterColor] = 0;
  expected[TaggedFileCharColor] = 0;
  run.ExpectStored(expected);
  run.ExpectRestOfFileKept();

  const std::vector<std::string> texts = run.MessageTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "File does not exist");
  EXPECT_EQ(texts[1], "Path does not exist");
  // While refused, the help-file field showed the control bytes as letters, never as controls.
  bool shownAsLetters = false;
  for (const std::string& row : run.messages[0].rows) {
    if (row.find("C:AG[[2J") != std::string::npos) shownAsLetters = true;
    for (char c : row) EXPECT_GE(static_cast<uint8_t>(c), 0x20) << "control byte on screen";
  }
  EXPECT_TRUE(shownAsLetters);
}

// A store the system refuses: a file-size limit below the patch offset makes the write fail
// (SIGXFSZ ignored, so it is an error and not a signal). Run in a child so that the limit
// does not reach the test program.
TEST(RefusedStore, EndsWithTheWriteErrorAlone) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  testsupport::InstallerRun run(compiler::CompilerInstaller(), testsupport::ZokId);
  run.record[9] = 1;
  PutString(run.record, 10, "C:\\AREA.CTL");
  testsupport::WriteText(run.session.Host('C', "AREA.CTL"), "");
  PutString(run.record, 158, "C:\\ZOK.CMP");
  PutString(run.record, 238, "C:\\ZOK.ARE");
  run.record[318] = 0;
  run.Type(Repeat(Keys(Enter), 5));

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{testsupport::InstallerRun::PatchOffset - 1, testsupport::InstallerRun::PatchOffset - 1};
    // The fixture is written before the limit is set.
    const Bytes image = testsupport::MakeExe(testsupport::InstallerRun::ExeSize,
                                             testsupport::InstallerRun::PatchOffset, run.record);
    testsupport::WriteFile(run.ExePath(), image);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string report;
    run.session.kit.onTime = [&](const textkit::ScriptedKit& kit) {
      const std::string text = testsupport::TrimRight(kit.TextAt(23, 21, 50));
      if (!text.empty() && (report.empty() || report.substr(report.rfind('\n') + 1) != text)) {
        report += "\n" + text;
      }
    };
    int code = -1;
    try {
      code = run.session.Run(compiler::CompilerInstaller());
    } catch (...) {
      code = -2;
    }
    report = std::to_string(code) + report;
    (void)!write(fds[1], report.data(), report.size());
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buffer[256];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(report, "16\nI/O error while writing ZOK.EXE");
  // Nothing of the block was written.
  const Bytes after = testsupport::ReadFile(run.ExePath());
  EXPECT_TRUE(after == testsupport::MakeExe(testsupport::InstallerRun::ExeSize,
                                            testsupport::InstallerRun::PatchOffset, run.record));
}

}  // namespace
