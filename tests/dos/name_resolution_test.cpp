// How DOS names find host files: drives, current directories, letter case, '.', '..',
// wildcards, separators and DOS's length limits.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/dos.h"
#include "tests/dos/machine.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::MakeDirs;
using testsupport::TempDir;
using testsupport::WriteText;

struct NameCase {
  const char* name;    // CP437 bytes
  const char* host;    // expected host path below the temp dir; null when not found
  uint16_t error;      // expected error when not found
};

class NameResolution : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteText(tmp / "c/BBS/ZOV.EXE", "exe");
    MakeDirs(tmp / "c/BBS/FILES");
    WriteText(tmp / "c/zov.cfg", "cfg");
    WriteText(tmp / "c/Caf\xC3\xA9/x.txt", "x");  // "Café" on the host, in UTF-8
    WriteText(tmp / "c/Mixed/README", "1");
    WriteText(tmp / "c/Mixed/ReadMe", "2");
    WriteText(tmp / "c/Mixed/readme", "3");
    WriteText(tmp / "c/Mixed/u\xCC\x88.txt", "nfd");  // u + combining diaeresis: no CP437 form
    WriteText(tmp / "d/only.txt", "d");
    WriteText(tmp / "c/BBS/star*.txt", "a host may name a file so; DOS cannot");
    MakeDirs(tmp / "c/BBS/what?");
    machine = dostest::StartDos(dostest::MakeSetup({{'C', tmp / "c"}, {'D', tmp / "d"}},
                                                   tmp / "c/BBS"));
    ASSERT_NE(machine, nullptr);
  }

  TempDir tmp;
  std::unique_ptr<dos::Dos> machine;
};

TEST_F(NameResolution, NamesFindTheirHostFiles) {
  const NameCase cases[] = {
      {"ZOV.EXE", "c/BBS/ZOV.EXE", 0},            // relative to C:'s current directory
      {"zov.exe", "c/BBS/ZOV.EXE", 0},
      {"C:\\BBS\\ZOV.EXE", "c/BBS/ZOV.EXE", 0},
      {"c:/bbs/Zov.Exe", "c/BBS/ZOV.EXE", 0},     // '/' separates too, drive letter either case
      {"C:ZOV.EXE", "c/BBS/ZOV.EXE", 0},
      {"\\ZOV.CFG", "c/zov.cfg", 0},
      {"..\\ZOV.CFG", "c/zov.cfg", 0},
      {"FILES\\..\\.\\ZOV.EXE", "c/BBS/ZOV.EXE", 0},
      {"C:\\", "c", 0},
      {"\\", "c", 0},
      {"C:", "c/BBS", 0},
      {"C:\\CAF\x90\\X.TXT", "c/Caf\xC3\xA9/x.txt", 0},  // É (90h) finds é
      {"c:\\caf\x82\\x.txt", "c/Caf\xC3\xA9/x.txt", 0},  // é (82h) finds é
      {"\\MIXED\\README", "c/Mixed/README", 0},   // the exact match wins
      {"\\MIXED\\ReadMe", "c/Mixed/ReadMe", 0},
      {"\\MIXED\\readme", "c/Mixed/readme", 0},
      {"\\MIXED\\rEADME", "c/Mixed/README", 0},   // else the first in byte order
      {"D:ONLY.TXT", "d/only.txt", 0},            // D: stands at its root
      {"d:\\Only.txt", "d/only.txt", 0},
      {"\\MIXED\\\x81.TXT", nullptr, dos::ErrFileNotFound},  // host name CP437 cannot show
      {"\\MIXED\\U.TXT", nullptr, dos::ErrFileNotFound},
      {"NOPE.EXE", nullptr, dos::ErrFileNotFound},
      {"NOPE\\ZOV.EXE", nullptr, dos::ErrPathNotFound},
      {"ZOV.EXE\\X", nullptr, dos::ErrPathNotFound},  // a file is no directory
      {"ZOV.*", nullptr, dos::ErrFileNotFound},
      {"Z?V.EXE", nullptr, dos::ErrFileNotFound},
      {"B*\\ZOV.EXE", nullptr, dos::ErrPathNotFound},
      {"STAR*.TXT", nullptr, dos::ErrFileNotFound},
      {"WHAT?", nullptr, dos::ErrFileNotFound},
      {"C:\\..\\ZOV.CFG", nullptr, dos::ErrPathNotFound},  // never above the root
      {"..\\..\\ZOV.CFG", nullptr, dos::ErrPathNotFound},
      {"C:\\BBS\\", nullptr, dos::ErrPathNotFound},         // trailing separator
      {"FILES/", nullptr, dos::ErrPathNotFound},
      {"C:\\\\BBS", nullptr, dos::ErrPathNotFound},
      {"E:\\X", nullptr, dos::ErrPathNotFound},             // drive not mapped
      {"1:\\X", nullptr, dos::ErrPathNotFound},
      {"", nullptr, dos::ErrFileNotFound},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto host = machine->HostName(c.name);
    uint8_t attributes = 0;
    const uint16_t error = machine->GetAttributes(c.name, attributes);
    if (c.host != nullptr) {
      ASSERT_TRUE(host.has_value());
      EXPECT_EQ(*host, dostest::Canonical(tmp / c.host));
      EXPECT_EQ(error, 0);
    } else {
      EXPECT_FALSE(host.has_value()) << *host;
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST_F(NameResolution, NothingIsCached) {
  uint8_t attributes = 0;
  EXPECT_EQ(machine->GetAttributes("C:\\NEW.TXT", attributes), dos::ErrFileNotFound);
  WriteText(tmp / "c/new.txt", "made by the host");
  EXPECT_EQ(machine->GetAttributes("C:\\NEW.TXT", attributes), 0);
  std::filesystem::remove(tmp / "c/new.txt");
  EXPECT_EQ(machine->GetAttributes("C:\\NEW.TXT", attributes), dos::ErrFileNotFound);
}

// "C:\" and a name of n characters make a full name of 3 + n.
std::string NameOf(size_t length, char fill) { return std::string(length, fill); }

TEST(NameLimits, DirectoriesUpTo66AndFilesUpTo79Characters) {
  TempDir tmp;
  const std::string dir66 = NameOf(63, 'A');  // C:\AAA... is 66 long
  const std::string dir67 = NameOf(64, 'B');
  WriteText(tmp / (dir66 + "/" + NameOf(12, 'F')), "79");    // 66 + 1 + 12 = 79
  WriteText(tmp / (dir66 + "/" + NameOf(13, 'G')), "80");
  WriteText(tmp / (dir67 + "/X"), "below a directory of 67");
  WriteText(tmp / NameOf(76, 'H'), "79");                    // 3 + 76 = 79
  WriteText(tmp / NameOf(77, 'I'), "80");
  auto machine = dostest::StartDos(dostest::MakeSetup({{'C', tmp.path()}}, tmp.path()));
  ASSERT_NE(machine, nullptr);

  const struct {
    std::string name;
    uint16_t error;
    uint8_t attributes;
  } cases[] = {
      {"C:\\" + dir66, 0, dos::AttrDirectory},
      {"C:\\" + dir67, dos::ErrFileNotFound, 0},
      {"C:\\" + dir66 + "\\" + NameOf(12, 'F'), 0, dos::AttrArchive},
      {"C:\\" + dir66 + "\\" + NameOf(13, 'G'), dos::ErrFileNotFound, 0},
      {"C:\\" + dir67 + "\\X", dos::ErrPathNotFound, 0},
      {"C:\\" + NameOf(76, 'H'), 0, dos::AttrArchive},
      {"C:\\" + NameOf(77, 'I'), dos::ErrFileNotFound, 0},
      // The limit is on the name DOS resolves, not on how it was written.
      {"C:\\" + dir66 + "\\..\\" + NameOf(76, 'H'), 0, dos::AttrArchive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.size());
    uint8_t attributes = 0;
    EXPECT_EQ(machine->GetAttributes(c.name, attributes), c.error);
    if (c.error == 0) {
      EXPECT_EQ(attributes, c.attributes);
    }
  }
  EXPECT_EQ(machine->ChangeDirectory("C:\\" + dir66), 0);
  EXPECT_EQ(machine->ChangeDirectory("C:\\" + dir67), dos::ErrPathNotFound);
}

}  // namespace
