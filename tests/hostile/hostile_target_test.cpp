// Broken and hostile targets and records: whatever the installer meets, it ends with a clear
// message (or passes the thing by as not found), writes nothing it should not, never reads
// past a field and never hangs.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "compiler/compiler_installer.h"
#include "tests/hostile/store_run.h"
#include "tests/support/lister_run.h"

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

// One whole run against something hostile: how it is put in place, the keys typed, how the
// run must end (exit code and every message shown, in order) and what must hold afterwards.
struct HostileCase {
  std::string what;
  std::function<void(ListerRun&)> prepare;
  bool placesTarget;  // prepare puts its own thing under the name ZOV.EXE
  Script keys;
  int exitCode;
  std::vector<std::string> messages;
  std::function<void(ListerRun&)> verify;
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.what; }

const char* const Abort = "ZOVCFG aborted, no changes made !";
constexpr off_t Huge = (off_t{1} << 31) + 8192;

// A target beyond what a 32-bit signed patch offset can address: refused at opening, so no
// offset can ever be wrong. The sparse file costs no disk.
HostileCase HugeTarget(off_t idAt) {
  auto place = [idAt](ListerRun& run) {
    const int fd = open(run.ExePath().c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, Huge), 0);
    ASSERT_EQ(pwrite(fd, run.record.data(), run.record.size(), idAt),
              static_cast<ssize_t>(run.record.size()));
    close(fd);
    testsupport::SetMtime(run.ExePath(), testsupport::InstallerRun::OldStamp);
  };
  auto verify = [idAt](ListerRun& run) {
    struct stat st {};
    ASSERT_EQ(stat(run.ExePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_size, Huge);
    EXPECT_EQ(st.st_mtim.tv_sec, testsupport::InstallerRun::OldStamp);
    Bytes back(run.record.size());
    const int fd = open(run.ExePath().c_str(), O_RDONLY);
    ASSERT_EQ(pread(fd, back.data(), back.size(), idAt), static_cast<ssize_t>(back.size()));
    close(fd);
    EXPECT_TRUE(back == run.record);
  };
  return {"huge target, id at " + std::to_string(idAt), place, true, {}, 16,
          {"I/O error on ZOV.EXE or trashed EXE file"}, verify};
}

// Strings as no installer wrote them: a length byte past the capacity, control bytes, 0FFh and
// the whole upper half of the code page. They are shown cut to the field and stored back
// without a byte beyond the field being read or written.
HostileCase HostileStrings() {
  auto prepare = [](ListerRun& run) {
    // CompiledFile claims 255 characters; its 79 real ones are a valid path.
    PutString(run.record, CompiledFile, "C:\\" + std::string(76, 'A'));
    run.record[CompiledFile] = 255;
    // AscHelpFile holds control bytes and 0FFh: no such file, so it is refused and cleared.
    PutString(run.record, AscHelpFile, std::string("C:\x01\x07\x1b[2J\xFF", 9));
    // DateFormat claims 200 characters of the upper half.
    for (int i = 0; i < 8; ++i)
      run.record[DateFormat + 1 + i] = static_cast<uint8_t>(0x80 + i * 16);
    run.record[DateFormat] = 200;
    // TagPath holds every byte from 80h up to its capacity: refused, then cleared.
    for (int i = 0; i < 67; ++i) run.record[TagPath + 1 + i] = static_cast<uint8_t>(0x80 + i);
    run.record[TagPath] = 67;
  };
  auto verify = [](ListerRun& run) {
    // The record as prepared is the one the file held before the run.
    Bytes expected = run.record;
    expected[CompiledFile] = 68;  // cut to the entry's maximum length
    expected[AscHelpFile] = 0;
    expected[DateFormat] = 8;
    expected[TagPath] = 0;
    expected[TagOptionLetterColor] = 0;
    expected[TaggedFileCharColor] = 0;
    run.ExpectStored(expected);
    run.ExpectRestOfFileKept();
    // While refused, the help-file field showed the control bytes as letters, never as controls.
    bool shownAsLetters = false;
    for (const std::string& row : run.messages.at(0).rows) {
      if (row.find("C:AG[[2J") != std::string::npos) shownAsLetters = true;
      for (char c : row) EXPECT_GE(static_cast<uint8_t>(c), 0x20) << "control byte on screen";
    }
    EXPECT_TRUE(shownAsLetters);
  };
  return {"hostile strings",
          prepare,
          false,
          Repeat(Keys(Enter), 3) + Keys("\r \r") + Keys(Enter) + Keys("\r \r") +
              Repeat(Keys(Enter), 5) + KeepColors(19),
          0,
          {"File does not exist", "Path does not exist"},
          verify};
}

// A flag and colour byte value, as the block may hold it: ENTER keeps a colour whatever it is
// (blink included), and a flag that is neither 0 nor 1 is asked until it is answered.
HostileCase EveryFlagAndColour(uint8_t value) {
  auto prepare = [value](ListerRun& run) {
    for (size_t flag = ScrollNoClear; flag <= OnlySpecifiedA; ++flag) run.record[flag] = value;
    for (size_t color = FirstColor; color <= TaggedFileCharColor; ++color)
      run.record[color] = value;
  };
  auto verify = [value](ListerRun& run) {
    Bytes expected = run.record;
    for (size_t flag = ScrollNoClear; flag <= OnlySpecifiedA; ++flag) {
      expected[flag] = value == 0 ? 0 : 1;
    }
    run.ExpectStored(expected);
    run.ExpectRestOfFileKept();
  };
  const Script flagKeys = value <= 1 ? Keys(Enter) : Keys("\rY\r");
  return {"flags and colours of " + std::to_string(value),
          prepare,
          false,
          Repeat(Keys(Enter), 6) + Repeat(flagKeys, 4) + Keys(Enter) + KeepColors(21),
          0,
          {},
          verify};
}

std::vector<HostileCase> HostileCases() {
  std::vector<HostileCase> cases;
  struct Named {
    const char* name;
    Thing thing;
    mode_t type;  // what lstat sees of it
  };
  const Named things[] = {{"directory", Thing::Directory, S_IFDIR},
                          {"FIFO", Thing::Fifo, S_IFIFO},
                          {"socket", Thing::Socket, S_IFSOCK},
                          {"dangling link", Thing::DanglingLink, S_IFLNK},
                          {"looping link", Thing::LoopingLink, S_IFLNK}};
  for (const Named& named : things) {
    const Thing kind = named.thing;
    const mode_t type = named.type;
    const std::string name = named.name;
    // Named like the target, it is passed by as not found, and left as it was.
    cases.push_back({name + " as ZOV.EXE",
                     [kind](ListerRun& run) { MakeThing(kind, run.ExePath()); },
                     true,
                     {},
                     16,
                     {"ZOV.EXE not found on DOS path"},
                     [type](ListerRun& run) { EXPECT_EQ(TypeOf(run.ExePath()), type); }});
    // Named like the old configuration, it is not offered: the BBS explanation starts right
    // at the first dialog row.
    cases.push_back({name + " as ZOV.CFG",
                     [kind](ListerRun& run) { MakeThing(kind, run.session.Host('C', "ZOV.CFG")); },
                     false,
                     Keys(Esc),
                     16,
                     {Abort},
                     [](ListerRun& run) {
                       EXPECT_EQ(run.messages.back().rows[5].substr(2, 18), "You can now select");
                       run.ExpectFileUntouched();
                     }});
  }
  cases.push_back({"block running past the end",
                   [](ListerRun& run) {
                     const Bytes head(run.record.begin(), run.record.begin() + 100);
                     testsupport::WriteFile(run.ExePath(), testsupport::MakeExe(6000, 5900, head));
                   },
                   true,
                   {},
                   16,
                   {"I/O error while reading ZOV.EXE"},
                   [](ListerRun& run) {
                     const Bytes head(run.record.begin(), run.record.begin() + 100);
                     EXPECT_TRUE(run.FileAfter() == testsupport::MakeExe(6000, 5900, head));
                   }});
  cases.push_back(HugeTarget(5000));
  cases.push_back(HugeTarget(Huge - 4000));
  cases.push_back(HostileStrings());
  for (int value = 0; value < 256; ++value)
    cases.push_back(EveryFlagAndColour(static_cast<uint8_t>(value)));
  return cases;
}

class HostileRun : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileRun, EndsCleanlyAndWritesNothingItShouldNot) {
  const HostileCase& c = GetParam();
  ListerRun run;
  c.prepare(run);
  run.Type(c.keys);
  const int code = c.placesTarget ? run.RunAsPlaced() : run.Run();
  EXPECT_EQ(code, c.exitCode);
  EXPECT_EQ(run.session.kit.KeysLeft(), 0u) << "fewer questions were asked than answered";
  EXPECT_EQ(run.MessageTexts(), c.messages);
  c.verify(run);
}

INSTANTIATE_TEST_SUITE_P(Targets, HostileRun, ::testing::ValuesIn(HostileCases()));

// A store the system refuses: a file-size limit below the patch offset makes the write fail
// (the program ignores SIGXFSZ, so it is an error and not a signal). Run in a child so that
// the limit does not reach the test program.
TEST(RefusedStore, EndsWithTheWriteErrorAlone) {
  testsupport::InstallerRun run(compiler::CompilerInstaller(), testsupport::ZokId);
  run.record[9] = 1;
  PutString(run.record, 10, "C:\\AREA.CTL");
  testsupport::WriteText(run.session.Host('C', "AREA.CTL"), "");
  PutString(run.record, 158, "C:\\ZOK.CMP");
  PutString(run.record, 238, "C:\\ZOK.ARE");
  run.record[318] = 0;
  run.Type(Repeat(Keys(Enter), 5));

  const std::string report = hostiletest::InChild([&] {
    rlimit limit{testsupport::InstallerRun::PatchOffset - 1,
                 testsupport::InstallerRun::PatchOffset - 1};
    // The fixture is written before the limit is set.
    const Bytes image = testsupport::MakeExe(testsupport::InstallerRun::ExeSize,
                                             testsupport::InstallerRun::PatchOffset, run.record);
    testsupport::WriteFile(run.ExePath(), image);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string shown;
    run.session.kit.onTime = [&](const testsupport::ScriptedKit& kit) {
      const std::string text = testsupport::TrimRight(kit.TextAt(23, 21, 50));
      if (!text.empty() && (shown.empty() || shown.substr(shown.rfind('\n') + 1) != text)) {
        shown += "\n" + text;
      }
    };
    const int code = run.session.Run(compiler::CompilerInstaller());
    return std::to_string(code) + shown + "\n" + run.session.note;
  });
  EXPECT_EQ(report, "16\nI/O error while writing ZOK.EXE\nzokcfg: " + run.ExePath() +
                        ": File too large; nothing written");
  // Nothing of the block was written.
  const Bytes after = testsupport::ReadFile(run.ExePath());
  EXPECT_TRUE(after == testsupport::MakeExe(testsupport::InstallerRun::ExeSize,
                                            testsupport::InstallerRun::PatchOffset, run.record));
}

}  // namespace
