// Drives and current directories: where a machine starts, changing directory per drive.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos/dos.h"
#include "tests/support/dos_machine.h"
#include "tests/support/step_codes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MakeDirs;
using testsupport::TempDir;
using testsupport::WriteText;

// Of a drive, 0 being A:; without one, of the current drive.
std::string CurrentDirectory(const dos::Dos& machine, uint8_t drive) {
  std::string path = "unset";
  EXPECT_EQ(testsupport::CodeInto(machine.CurrentDirectoryOf(drive), path), 0);
  return path;
}
std::string CurrentDirectory(const dos::Dos& machine) {
  return CurrentDirectory(machine, machine.CurrentDrive());
}

// Where a machine starts: its drives, the host's current directory, the variant that names it.
struct StartCase {
  std::vector<std::pair<char, std::string>> drives;
  std::string cwd;
  uint8_t drive;
  std::string directory;
  const char* variant = nullptr;
};

void ExpectStartsIn(const StartCase& c) {
  SCOPED_TRACE(c.cwd);
  dos::Setup setup = testsupport::DosSetup(c.drives, c.cwd);
  if (c.variant != nullptr) setup.variantName = c.variant;
  auto machine = testsupport::StartDos(setup);
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->CurrentDrive(), c.drive);
  EXPECT_EQ(CurrentDirectory(*machine), c.directory);
  for (const auto& [letter, root] : c.drives) {
    const auto drive = static_cast<uint8_t>(letter - 'A');
    if (drive != c.drive) {
      EXPECT_EQ(CurrentDirectory(*machine, static_cast<uint8_t>(drive)), "") << letter;
    }
  }
}

TEST(Start, TheDriveThatHoldsTheHostDirectoryIsCurrent) {
  TempDir tmp;
  MakeDirs(tmp / "bbs/Files/Caf\xC3\xA9");
  MakeDirs(tmp / "bbs/Files/Long Folder Name");
  MakeDirs(tmp / "\xE2\x8C\x82");
  MakeDirs(tmp / "other");
  const StartCase cases[] = {
      {{{'C', tmp.path()}}, tmp.path(), 2, ""},
      {{{'C', tmp.path()}}, tmp / "bbs/Files", 2, "BBS\\FILES"},
      // Café as each emulator writes it: its UTF-8 bytes in staging, code page 437 in DOSBox-X,
      // where é is no capital; 0.74 shows the bytes too, but its DOS refuses them (below).
      {{{'C', tmp.path()}}, tmp / "bbs/Files/Caf\xC3\xA9", 2, "BBS\\FILES\\CAF\xC3\xA9", "staging"},
      {{{'C', tmp.path()}}, tmp / "bbs/Files/Caf\xC3\xA9", 2, "BBS\\FILES\\CAF\x82", "x"},
      // As DOS names them: a long name by its short name, a name in its UTF-8 bytes.
      {{{'C', tmp.path()}}, tmp / "bbs/Files/Long Folder Name", 2, "BBS\\FILES\\LONGFO~1"},
      {{{'C', tmp.path()}}, tmp / "\xE2\x8C\x82", 2, "\xE2\x8C\x82", "staging"},
      // The longest root wins, whatever the letters.
      {{{'C', tmp.path()}, {'D', tmp / "bbs"}}, tmp / "bbs/Files", 3, "FILES"},
      {{{'D', tmp / "bbs"}, {'E', tmp.path()}}, tmp / "bbs/Files", 3, "FILES"},
      {{{'C', tmp / "bbs/"}}, tmp / "bbs//Files/", 2, "FILES"},
  };
  for (const auto& c : cases) ExpectStartsIn(c);
}

#ifndef _WIN32
// Links: Windows makes them only for a privileged user, which the tests are not.
TEST(Start, LinksAreResolvedOnBothSidesBeforeTheyAreCompared) {
  TempDir tmp;
  MakeDirs(tmp / "bbs/Files");
  fs::create_symlink(tmp / "bbs", tmp / "link");
  const StartCase cases[] = {
      {{{'C', tmp / "link"}}, tmp / "bbs/Files", 2, "FILES"},
      {{{'C', tmp / "bbs"}}, tmp / "link/Files", 2, "FILES"},
  };
  for (const auto& c : cases) ExpectStartsIn(c);
}
#endif

TEST(Start, FailsWithOneLineWhenItCannotPlaceTheHostDirectory) {
  TempDir tmp;
  MakeDirs(tmp / "c");
  MakeDirs(tmp / "elsewhere");
  MakeDirs(tmp / "c/\xE6\x97\xA5");  // a name CP437 cannot write
  MakeDirs(tmp / "c/Caf\xC3\xA9");   // which 0.74 shows in its UTF-8 bytes, and cannot name
  const std::string deep = "c/DDDDDDDD/DDDDDDDD/DDDDDDDD/DDDDDDDD/DDDDDDDD/DDDDDDDD/DDDDDDDD";
  MakeDirs(tmp / deep);  // C:\ and seven names of eight: 65 long, one more is too long
  MakeDirs(tmp / deep + "/DD");
  const struct {
    std::vector<std::pair<char, std::string>> drives;
    std::string cwd;
  } cases[] = {
      {{{'C', tmp / "c"}}, tmp / "elsewhere"},
      {{{'C', tmp / "c"}}, tmp.path()},
      {{{'C', tmp / "cc"}}, tmp / "c"},  // "cc" is no directory
      {{{'C', tmp / "c"}, {'D', tmp / "missing"}}, tmp / "c"},
      {{}, tmp / "c"},
      {{{'C', tmp / "c"}}, tmp / "c/\xE6\x97\xA5"},
      {{{'C', tmp / "c"}}, tmp / "c/Caf\xC3\xA9"},
      {{{'C', tmp / "c"}}, tmp / deep + "/DD"},
      {{{'C', tmp / "c"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cwd);
    const auto started = dos::Dos::Start(testsupport::DosSetup(c.drives, c.cwd));
    ASSERT_FALSE(started);
    const std::string& error = started.fault().cause;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

class Directories : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeDirs(tmp / "c/bbs/Files");
    WriteText(tmp / "c/bbs/zov.exe", "c");
    WriteText(tmp / "d/Sub/Deeper/file.txt", "deeper");
    WriteText(tmp / "d/Sub/file.txt", "sub");
    WriteText(tmp / "d/file.txt", "root");
#ifndef _WIN32  // case twins: a fixture only a POSIX host can make
    // Two directories that differ only in case: the current one must stay the one we are in.
    WriteText(tmp / "d/DATA/which", "upper");
    WriteText(tmp / "d/data/which", "lower");
#endif
    machine = testsupport::StartDos(
        testsupport::DosSetup({{'C', tmp / "c"}, {'D', tmp / "d"}}, tmp / "c/bbs"));
    ASSERT_NE(machine, nullptr);
  }
  std::string Opened(const char* name) { return testsupport::Opened(*machine, name); }
  TempDir tmp;
  std::unique_ptr<dos::Dos> machine;
};

TEST_F(Directories, EachDriveKeepsItsOwn) {
  EXPECT_EQ(testsupport::CodeOf(machine->ChangeDirectory("D:\\SUB")), 0);
  EXPECT_EQ(machine->CurrentDrive(), 2);  // changing D:'s directory does not select D:
  EXPECT_EQ(CurrentDirectory(*machine), "BBS");
  EXPECT_EQ(CurrentDirectory(*machine, 3), "SUB");
  EXPECT_EQ(Opened("D:FILE.TXT"), "sub");
  EXPECT_EQ(Opened("D:\\FILE.TXT"), "root");
  EXPECT_EQ(Opened("ZOV.EXE"), "c");

  EXPECT_EQ(testsupport::CodeOf(machine->ChangeDirectory("d:deeper")),
            0);  // relative to D:'s own directory
  EXPECT_EQ(CurrentDirectory(*machine, 3), "SUB\\DEEPER");
  EXPECT_EQ(testsupport::CodeOf(machine->ChangeDirectory("D:..")), 0);
  EXPECT_EQ(CurrentDirectory(*machine, 3), "SUB");

  ASSERT_TRUE(machine->SelectDrive(3));
  EXPECT_EQ(machine->CurrentDrive(), 3);
  EXPECT_EQ(Opened("FILE.TXT"), "sub");
  EXPECT_EQ(CurrentDirectory(*machine), "SUB");
  EXPECT_EQ(CurrentDirectory(*machine, 2), "BBS");
  EXPECT_EQ(testsupport::CodeOf(machine->ChangeDirectory("\\")), 0);
  EXPECT_EQ(CurrentDirectory(*machine), "");
  EXPECT_EQ(CurrentDirectory(*machine, 2), "BBS");
}

TEST_F(Directories, ChangeDirectoryRefusals) {
  const char* refused[] = {
      "D:\\SUB\\", "D:\\SUB\\FILE.TXT", "D:\\NOPE", "E:\\", "E:", "D:\\..", "..\\..", "D:\\S*",
      "",          "D:\\\\SUB"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    EXPECT_EQ(testsupport::CodeOf(machine->ChangeDirectory(name)), dos::ErrPathNotFound);
    EXPECT_EQ(CurrentDirectory(*machine, 2), "BBS");
    EXPECT_EQ(CurrentDirectory(*machine, 3), "");
  }
  EXPECT_EQ(testsupport::CodeOf(machine->ChangeDirectory("C:\\")), 0);
  EXPECT_EQ(CurrentDirectory(*machine, 2), "");
  EXPECT_EQ(testsupport::CodeOf(machine->ChangeDirectory("D:")), 0);
}

#ifndef _WIN32
TEST_F(Directories, CaseTwinsAreOneNameAndAShortNameAlsoAsTheCurrentDirectory) {
  // Of DATA and data, the one the host lists first keeps the name, the other is DATA~1.
  const auto order = testsupport::InListingOrder(tmp / "d", {"DATA", "data"});
  const std::string firstText = order[0] == "DATA" ? "upper" : "lower";
  const std::string secondText = order[0] == "DATA" ? "lower" : "upper";
  EXPECT_EQ(testsupport::CodeOf(machine->ChangeDirectory("D:\\data")), 0);
  EXPECT_EQ(CurrentDirectory(*machine, 3), "DATA");
  EXPECT_EQ(Opened("D:WHICH"), firstText);
  EXPECT_EQ(testsupport::CodeOf(machine->ChangeDirectory("D:\\DATA~1")), 0);
  EXPECT_EQ(CurrentDirectory(*machine, 3), "DATA~1");
  EXPECT_EQ(Opened("D:WHICH"), secondText);
  // Started in the host's second twin, DOS is in DATA~1, and a relative name stays in it.
  auto started =
      testsupport::StartDos(testsupport::DosSetup({{'D', tmp / "d"}}, tmp / ("d/" + order[1])));
  EXPECT_EQ(CurrentDirectory(*started), "DATA~1");
  EXPECT_EQ(testsupport::Opened(*started, "WHICH"), secondText);
}
#endif

TEST_F(Directories, DrivesThatAreNotMapped) {
  std::string path = "unchanged";
  EXPECT_NE(testsupport::CodeInto(machine->CurrentDirectoryOf(4), path), 0);  // E:
  EXPECT_NE(testsupport::CodeInto(machine->CurrentDirectoryOf(26), path), 0);
  EXPECT_EQ(path, "unchanged");
  EXPECT_FALSE(machine->SelectDrive(4));
  EXPECT_FALSE(machine->SelectDrive(26));
  EXPECT_EQ(machine->CurrentDrive(), 2);
  EXPECT_TRUE(machine->CurrentDirectoryOf(2).ok());
  EXPECT_TRUE(machine->CurrentDirectoryOf(3).ok());
  EXPECT_FALSE(machine->CurrentDirectoryOf(0).ok());
  EXPECT_FALSE(machine->CurrentDirectoryOf(26).ok());
}

}  // namespace
