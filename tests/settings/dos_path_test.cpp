#include "settings/dos_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/dos_machine.h"
#include "tests/support/scripted_session.h"
#include "tests/support/step_codes.h"

namespace {

using testsupport::ScriptedSession;

// A small DOS machine: drive C: and D: as temporary directories, files placed by host path.
struct Machine {
  // Declared before dos and so destroyed after it: the machine is gone before the session it was
  // set up from.
  ScriptedSession session;
  std::unique_ptr<dos::Dos> dos;

  Machine(const std::vector<std::string>& files, const std::vector<std::string>& dirs,
          const std::string& startDir, std::optional<std::string> dosPath,
          const std::string& program = "") {
    session.Drive('C');
    session.Drive('D');
    for (const auto& d : dirs) testsupport::MakeDirs(session.dir / d);
    for (const auto& f : files) testsupport::WriteText(session.dir / f, "MZ");
    session.StartIn(session.dir / startDir);
    // An empty string is still a value and sets an empty PATH; only nullopt skips the call.
    if (dosPath) session.SetDosPath(*dosPath);
    if (!program.empty()) {
      // The literal is split because a hex escape takes every hex digit that follows: in one
      // piece, the E of ELF would become part of the number.
      testsupport::WriteText(session.dir / program,
                             "\x7f"
                             "ELF");
      session.SetProgram(session.dir / program);
    }
    // Comes last, since the setup is made from what the session holds by now: drives, start
    // folder, PATH and program.
    dos = testsupport::StartDos(session.MakeSetup());
  }
};

// One search. The files, dirs, startDir and program are host paths with slashes; dosPath, name and
// fullName are DOS names. An empty program means that none is set, so there is no own directory to
// search.
struct FindCase {
  const char* what;
  std::vector<std::string> files;  // host paths below the drives' parent: "C/BBS/ZOV.EXE"
  std::vector<std::string> dirs;
  std::string startDir;
  std::string dosPath;
  std::string program;
  std::string name;
  bool found;
  std::string fullName;
};

class FindOnDosPathTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindOnDosPathTest, FindsTheFirstCandidate) {
  const FindCase& c = GetParam();
  Machine m(c.files, c.dirs, c.startDir, c.dosPath, c.program);
  ASSERT_TRUE(m.dos);
  const auto found = settings::FindOnDosPath(*m.dos, c.name);
  EXPECT_EQ(found.ok(), c.found) << c.what;
  // Not found, the name is the one that was looked for.
  EXPECT_EQ(found ? *found : found.fault().dosName, c.fullName) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, FindOnDosPathTest,
    ::testing::Values(
        FindCase{"current directory wins over PATH",
                 {"C/BBS/ZOV.EXE", "D/BBS/ZOV.EXE"},
                 {},
                 "C/BBS",
                 "D:\\BBS",
                 "",
                 "ZOV.EXE",
                 true,
                 "ZOV.EXE"},
        FindCase{"empty PATH entry skipped",
                 {"D/BBS/ZOV.EXE"},
                 {"C/BIN"},
                 "C",
                 "C:\\BIN;;D:\\BBS",
                 "",
                 "ZOV.EXE",
                 true,
                 "D:\\BBS\\ZOV.EXE"},
        FindCase{"own directory before PATH",
                 {"C/TOOLS/ZOV.EXE", "D/BBS/ZOV.EXE"},
                 {},
                 "C",
                 "D:\\BBS",
                 "C/TOOLS/ZOVCFG",
                 "ZOV.EXE",
                 true,
                 "C:\\TOOLS\\ZOV.EXE"},
        FindCase{"own directory at a root",
                 {"D/ZOV.EXE"},
                 {},
                 "C",
                 "",
                 "D/ZOVCFG",
                 "ZOV.EXE",
                 true,
                 "D:\\ZOV.EXE"},
        FindCase{"one-letter relative PATH entry",
                 {"C/X/ZOV.EXE"},
                 {"C/BIN"},
                 "C",
                 "C:\\BIN;X",
                 "",
                 "ZOV.EXE",
                 true,
                 "X\\ZOV.EXE"},
        FindCase{"bare drive joined without backslash",
                 {"D/ZOV.EXE"},
                 {},
                 "C",
                 "D:",
                 "",
                 "ZOV.EXE",
                 true,
                 "D:ZOV.EXE"},
        FindCase{"entry with trailing backslash",
                 {"C/BIN/ZOV.EXE"},
                 {},
                 "C",
                 "C:\\BIN\\",
                 "",
                 "ZOV.EXE",
                 true,
                 "C:\\BIN\\ZOV.EXE"},
        FindCase{"case of the PATH entry kept",
                 {"C/BIN/ZOV.EXE"},
                 {},
                 "C",
                 "c:\\bin",
                 "",
                 "ZOV.EXE",
                 true,
                 "c:\\bin\\ZOV.EXE"},
        FindCase{"a directory of that name is no file",
                 {"D/ZOV.EXE"},
                 {"C/ZOV.EXE"},
                 "C",
                 "D:\\",
                 "",
                 "ZOV.EXE",
                 true,
                 "D:\\ZOV.EXE"},
        FindCase{"a long PATH folder by its short name",
                 {"C/Program Files/ZOV.EXE"},
                 {},
                 "C",
                 "C:\\PROGRA~1",
                 "",
                 "ZOV.EXE",
                 true,
                 "C:\\PROGRA~1\\ZOV.EXE"},
        FindCase{"a long PATH folder by its long name",
                 {"C/Program Files/ZOV.EXE"},
                 {},
                 "C",
                 "C:\\Program Files",
                 "",
                 "ZOV.EXE",
                 false,
                 "ZOV.EXE"},
        FindCase{"the program's own long folder by its short name",
                 {"C/My Tools/ZOV.EXE"},
                 {},
                 "C",
                 "",
                 "C/My Tools/ZOVCFG",
                 "ZOV.EXE",
                 true,
                 "C:\\MYTOOL~1\\ZOV.EXE"},
        FindCase{"nowhere", {}, {"C/BIN"}, "C", "C:\\BIN;;", "", "ZOV.EXE", false, "ZOV.EXE"},
        FindCase{"empty name is found nowhere", {}, {}, "C", "C:\\", "", "", false, ""}));

TEST(FileExistsTest, CountsFilesOfEveryAttributeButNoDirectories) {
  Machine m({"C/PLAIN.EXE", "C/RO.EXE", "C/.HIDDEN"}, {"C/DIR"}, "C", "");
  ASSERT_TRUE(m.dos);
  testsupport::SetMode(m.session.dir / "C/RO.EXE", 0444);
  EXPECT_TRUE(testsupport::Holds(settings::FileExists(*m.dos, "PLAIN.EXE")));
  EXPECT_TRUE(testsupport::Holds(settings::FileExists(*m.dos, "c:\\plain.exe")));
  EXPECT_TRUE(testsupport::Holds(settings::FileExists(*m.dos, "RO.EXE")));
  EXPECT_TRUE(testsupport::Holds(
      settings::FileExists(*m.dos, "HIDDEN~1")));  // the hidden .HIDDEN, by its short name
  EXPECT_FALSE(testsupport::Holds(settings::FileExists(*m.dos, "DIR")));
  EXPECT_FALSE(testsupport::Holds(settings::FileExists(*m.dos, "GONE.EXE")));
  EXPECT_FALSE(testsupport::Holds(settings::FileExists(*m.dos, "")));
  EXPECT_FALSE(testsupport::Holds(settings::FileExists(*m.dos, " PLAIN.EXE")));  // no trimming
}

TEST(StripTrailingBackslashTest, RemovesOneExceptFromRoots) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\BBS\\", "C:\\BBS"},
      {"C:\\", "C:\\"},
      {"\\", "\\"},
      {"C:", "C:"},
      {"", ""},
      {"C:\\BBS\\\\", "C:\\BBS\\"},
      {"BBS\\", "BBS"},
      {"C:\\BBS", "C:\\BBS"},
      {std::string(78, 'A') + "\\\\", std::string(78, 'A')},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(settings::StripTrailingBackslash(in), out) << in;
}

class DirectoryExistsTest : public ::testing::Test {
 protected:
  DirectoryExistsTest() : m({"C/BBS/FILE.TXT"}, {"C/BBS/SUB", "D/CD"}, "C/BBS", "") {}
  void SetUp() override {
    ASSERT_TRUE(m.dos);
    ASSERT_EQ(testsupport::CodeOf(m.dos->ChangeDirectory("D:\\CD")), 0);
  }
  void ExpectUnchanged(const std::string& name) {
    std::string c, d;
    EXPECT_EQ(m.dos->CurrentDrive(), 2) << name;
    ASSERT_EQ(testsupport::CodeInto(m.dos->CurrentDirectoryOf(2), c), 0);
    ASSERT_EQ(testsupport::CodeInto(m.dos->CurrentDirectoryOf(3), d), 0);
    EXPECT_EQ(c, "BBS") << name;
    EXPECT_EQ(d, "CD") << name;
  }
  Machine m;
};

TEST_F(DirectoryExistsTest, ChangesInAndBackOnBothDrives) {
  const std::pair<std::string, bool> cases[] = {
      {"C:\\BBS", true},
      {"c:\\bbs", true},
      {"C:\\", true},
      {"\\", true},
      {"SUB", true},
      {"C:SUB", true},
      {"D:", true},
      {"D:\\", true},
      {"d:\\cd", true},
      {"D:\\CD\\..", true},
      {"C:\\BBS\\", false},
      {"C:\\BBS\\FILE.TXT", false},
      {"E:\\", false},
      {"E:", false},
      {"D:\\NONE", false},
      {"1:\\", false},
      {"C:\\BBS\\SUB\\", false},
  };
  for (const auto& [name, exists] : cases) {
    EXPECT_EQ(testsupport::Holds(settings::DirectoryExists(*m.dos, name)), exists) << name;
    ExpectUnchanged(name);
  }
}

#ifndef _WIN32
// Started in one of two folders that differ only in case, the check comes back to that one
// and not to its twin: both have a DOS name of their own. (Twins are a fixture only a POSIX
// host can make; the Windows build runs every other test of this file.)
TEST(DirectoryExistsTwins, ComesBackToTheTwinItStartedIn) {
  Machine m({"C/DATA/UPPER", "C/data/LOWER"}, {}, "C/data", "");
  // The twin the host lists first is DATA, the other DATA~1.
  const bool listedFirst =
      testsupport::InListingOrder(m.session.dir / "C", {"DATA", "data"})[0] == "data";
  const std::string startedIn = listedFirst ? "DATA" : "DATA~1";
  std::string directory;
  ASSERT_EQ(testsupport::CodeInto(m.dos->CurrentDirectoryOf(m.dos->CurrentDrive()), directory), 0);
  EXPECT_EQ(directory, startedIn);
  for (const char* name : {"C:\\DATA", "C:\\data", "\\", "C:\\DATA~1"}) {
    EXPECT_TRUE(testsupport::Holds(settings::DirectoryExists(*m.dos, name))) << name;
    ASSERT_EQ(testsupport::CodeInto(m.dos->CurrentDirectoryOf(m.dos->CurrentDrive()), directory),
              0);
    EXPECT_EQ(directory, startedIn) << name;
    EXPECT_TRUE(testsupport::Holds(settings::FileExists(*m.dos, "LOWER"))) << name;
  }
}
#endif

}  // namespace
