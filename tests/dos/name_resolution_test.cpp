// How DOS names find host files: drives, current directories, letter case, '.', '..',
// wildcards, separators, DOS's length limits, and host names as the emulator shows them (cut to
// 8.3, generated short names, case twins, DEL).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/dos/directory_view.h"
#include "platform/dos/dos.h"
#include "tests/support/dos_machine.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::MakeDirs;
using testsupport::TempDir;
using testsupport::WriteText;

// A DOS name and what it opens: the text of the host file (each holds its own path below the
// temporary directory), "<dir>", or "error N".
struct NameCase {
  const char* name;  // CP437 bytes
  const char* opens;
};

class NameResolution : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file :
         {"c/BBS/ZOV.EXE", "c/zov.cfg", "c/Caf\xC3\xA9/x.txt", "c/Mixed/README", "c/Mixed/ReadMe",
          "c/Mixed/readme", "c/Mixed/u\xCC\x88.txt", "d/only.txt", "c/BBS/star*.txt"}) {
      WriteText(tmp / file, file);  // "Café" in UTF-8; u + combining diaeresis: no CP437 form
    }
    MakeDirs(tmp / "c/BBS/FILES");
    MakeDirs(tmp / "c/BBS/what?");
    machine = testsupport::StartDos(
        testsupport::DosSetup({{'C', tmp / "c"}, {'D', tmp / "d"}}, tmp / "c/BBS"));
  }
  void Expect(const NameCase& c) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testsupport::Opened(*machine, c.name), c.opens);
  }

  TempDir tmp;
  std::unique_ptr<dos::Dos> machine;
};

TEST_F(NameResolution, NamesFindTheirHostFiles) {
  const NameCase cases[] = {
      {"ZOV.EXE", "c/BBS/ZOV.EXE"},            // relative to C:'s current directory
      {"zov.exe", "c/BBS/ZOV.EXE"},
      {"C:\\BBS\\ZOV.EXE", "c/BBS/ZOV.EXE"},
      {"c:/bbs/Zov.Exe", "c/BBS/ZOV.EXE"},     // '/' separates too, drive letter either case
      {"C:ZOV.EXE", "c/BBS/ZOV.EXE"},
      {"\\ZOV.CFG", "c/zov.cfg"},
      {"..\\ZOV.CFG", "c/zov.cfg"},
      {"FILES\\..\\.\\ZOV.EXE", "c/BBS/ZOV.EXE"},
      {"C:\\", "<dir>"},
      {"\\", "<dir>"},
      {"C:", "<dir>"},
      {"C:\\CAF\x90\\X.TXT", "c/Caf\xC3\xA9/x.txt"},  // É (90h) finds é
      {"c:\\caf\x82\\x.txt", "c/Caf\xC3\xA9/x.txt"},  // é (82h) finds é
      // Names that differ only in case are one DOS name: the one in capitals holds it, and
      // the others are seen under short names, in byte order of their host names.
      {"\\MIXED\\README", "c/Mixed/README"},
      {"\\MIXED\\ReadMe", "c/Mixed/README"},
      {"\\MIXED\\rEADME", "c/Mixed/README"},
      {"\\MIXED\\README~1", "c/Mixed/ReadMe"},
      {"\\MIXED\\README~2", "c/Mixed/readme"},
      {"D:ONLY.TXT", "d/only.txt"},            // D: stands at its root
      {"d:\\Only.txt", "d/only.txt"},
      {"\\MIXED\\\x81.TXT", "error 2"},     // host name CP437 cannot show
      {"\\MIXED\\U.TXT", "error 2"},
      {"NOPE.EXE", "error 2"},
      {"NOPE\\ZOV.EXE", "error 3"},
      {"ZOV.EXE\\X", "error 3"},               // a file is no directory
      {"ZOV.*", "error 2"},
      {"Z?V.EXE", "error 2"},
      {"B*\\ZOV.EXE", "error 3"},
      // A host name with a byte DOS forbids is seen only under its short name.
      {"STAR*.TXT", "error 2"},
      {"STAR~1.TXT", "c/BBS/star*.txt"},
      {"WHAT?", "error 2"},
      {"WHAT~1", "<dir>"},
      {"C:\\..\\ZOV.CFG", "error 3"},         // never above the root
      {"..\\..\\ZOV.CFG", "error 3"},
      {"C:\\BBS\\", "error 3"},               // trailing separator
      {"FILES/", "error 3"},
      {"C:\\\\BBS", "error 3"},
      {"E:\\X", "error 3"},                    // drive not mapped
      {"1:\\X", "error 3"},
      {"", "error 2"},
  };
  for (const NameCase& c : cases) Expect(c);
}

// Host trees as the emulator shows them to a DOS program, and names typed as DOS reads them.
TEST(DosView, NamesAsTheEmulatorShowsThem) {
  TempDir tmp;
  for (const char* file :
       {"BBS/ZOV.EXE", "L1234567", "noext", "SUB/ZOV.EXE", "trail.", "LongFileName.txt",
        "LongFileNameToo.txt", "a b.txt", ".hidden", "TWIN.TXT", "twin.txt", "Pair.txt",
        "pair.txt", "my.long.name.txt", "ab c.d e.txt", "..two", "Lo+ng;Name.t,x t", "x.y.z",
        "raw\x7F" "del", "\xE2\x8C\x82room/in.txt", "clash/LONGFI~1.TXT",
        "clash/LongFileName.txt", "many/Numbered01.txt", "many/Numbered02.txt",
        "many/Numbered03.txt", "many/Numbered04.txt", "many/Numbered05.txt",
        "many/Numbered06.txt", "many/Numbered07.txt", "many/Numbered08.txt",
        "many/Numbered09.txt", "many/Numbered10.txt", "dotdir./in.txt"}) {
    WriteText(tmp / file, file);
  }
  auto machine = testsupport::StartDos(testsupport::DosSetup({{'C', tmp.path()}}, tmp.path()));
  const NameCase cases[] = {
      // Typed names are cut to 8.3 per component, as MS-DOS cuts them.
      {"C:\\BBS\\ZOV.EXEXX", "BBS/ZOV.EXE"},
      {"C:\\L1234567XYZ", "L1234567"},
      {"C:\\BBSDIRECTORY\\ZOV.EXE", "error 3"},  // BBSDIREC is not BBS
      // A dot without extension and trailing blanks are dropped; a second dot is not.
      {"C:\\NOEXT.", "noext"},
      {"C:\\SUB.\\ZOV.EXE", "SUB/ZOV.EXE"},
      {"C:\\BBS\\ZOV.EXE ", "BBS/ZOV.EXE"},
      {"C:\\BBS  \\ZOV.EXE", "BBS/ZOV.EXE"},
      // Blanks that end a part after the cut are DOS's own padding, as the emulator finds too.
      {"C:\\BBS\\ZOV .EXE", "BBS/ZOV.EXE"},
      {"C:\\BBS     X\\ZOV.EXE", "BBS/ZOV.EXE"},      // cut to "BBS     "
      {"C:\\BBS\\ZOV.EXE.", "error 2"},
      {"C:\\BBS\\.EXE", "error 2"},
      // A host name that ends in a dot is seen without it.
      {"C:\\TRAIL", "trail."},
      {"C:\\TRAIL.", "trail."},
      {"C:\\DOTDIR\\IN.TXT", "dotdir./in.txt"},
      // Long host names: only their short name reaches them, numbered in byte order.
      {"C:\\LONGFI~1.TXT", "LongFileName.txt"},
      {"c:\\longfi~2.txt", "LongFileNameToo.txt"},
      {"C:\\LongFileName.txt", "error 2"},       // the long name itself is cut to LONGFILE.TXT
      {"C:\\LONGFILE.TXT", "error 2"},           // which is no name of the directory
      {"C:\\LONGFI~3.TXT", "error 2"},
      {"C:\\AB~1.TXT", "a b.txt"},               // the blank left out
      {"C:\\A B.TXT", "error 2"},
      {"C:\\HIDDEN~1", ".hidden"},               // a leading dot starts no extension
      // The name before the first dot, the last extension, as the emulator makes them.
      {"C:\\MY~1.TXT", "my.long.name.txt"},
      {"C:\\ABC~1.TXT", "ab c.d e.txt"},
      {"C:\\TWO~1", "..two"},
      {"C:\\LONGNA~1.TXT", "Lo+ng;Name.t,x t"},  // bytes DOS forbids left out, unlike there
      {"C:\\X~1.Z", "x.y.z"},                    // several dots are no 8.3 name
      // Case twins: the one spelled in capitals holds the name, else the first in byte order.
      {"C:\\TWIN.TXT", "TWIN.TXT"},
      {"C:\\twin.txt", "TWIN.TXT"},
      {"C:\\TWIN~1.TXT", "twin.txt"},
      {"C:\\pair.txt", "Pair.txt"},
      {"C:\\PAIR~1.TXT", "pair.txt"},
      // The glyph of DEL in a host name stands for the byte DEL.
      {"C:\\\x7FROOM\\IN.TXT", "\xE2\x8C\x82room/in.txt"},
      {"C:\\\x7Froom\\in.txt", "\xE2\x8C\x82room/in.txt"},
      {"C:\\RAW\x7F" "DEL", "raw\x7F" "del"},            // and DEL itself, as the emulator takes it
      // A real 8.3 name keeps its own; the short name made up takes the next number.
      {"C:\\CLASH\\LONGFI~1.TXT", "clash/LONGFI~1.TXT"},
      {"C:\\CLASH\\LONGFI~2.TXT", "clash/LongFileName.txt"},
      // A number of two digits takes a byte of the name, which stays within eight.
      {"C:\\MANY\\NUMBER~1.TXT", "many/Numbered01.txt"},
      {"C:\\MANY\\NUMBER~9.TXT", "many/Numbered09.txt"},
      {"C:\\MANY\\NUMBE~10.TXT", "many/Numbered10.txt"},
      {"C:\\MANY\\NUMBER~10.TXT", "many/Numbered01.txt"},  // cut to NUMBER~1.TXT
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testsupport::Opened(*machine, c.name), c.opens);
  }
}

// A name is looked up without making up the directory's short names where it holds no '~':
// what it finds must be what the whole view gives that name, for twins of every kind.
TEST(DosView, LookupFindsWhatTheWholeViewShows) {
  TempDir tmp;
  for (const char* file :
       {"TWIN.TXT", "twin.txt", "Twin.txt", "pair.txt", "Pair.txt", "trail.", "TRAIL", "Trail..",
        "\xC3\xA9lan.txt", "\xC3\x89LAN.TXT", "\xE2\x8C\x82" "a", "\x7F" "A", "x", "X", "LONGFI~1.TXT",
        "LongFileName.txt", "a b", "AB~1", "dir./in.txt", "DIR/in.txt"}) {
    WriteText(tmp / file, file);
  }
  dos::DirectoryView view;
  ASSERT_EQ(dos::ReadDirectoryView(tmp.path(), view), 0);
  ASSERT_EQ(view.entries.size(), 20u);
  for (const dos::ViewEntry& shown : view.entries) {
    SCOPED_TRACE(shown.hostName);
    std::optional<dos::ViewEntry> found;
    ASSERT_EQ(dos::FindInDirectory(tmp.path(), shown.dosName, found), 0);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->hostName, shown.hostName);
    EXPECT_EQ(found->dosName, shown.dosName);
    EXPECT_EQ(found->isDirectory, shown.isDirectory);
  }
  std::optional<dos::ViewEntry> found;
  EXPECT_EQ(dos::FindInDirectory(tmp.path(), "NONE", found), 0);
  EXPECT_FALSE(found.has_value());
  EXPECT_NE(dos::FindInDirectory(tmp / "nowhere", "X", found), 0);  // a folder gone meanwhile
}

TEST_F(NameResolution, NothingIsCached) {
  uint8_t attributes = 0;
  EXPECT_EQ(machine->GetAttributes("C:\\NEW.TXT", attributes), dos::ErrFileNotFound);
  WriteText(tmp / "c/new.txt", "made by the host");
  EXPECT_EQ(machine->GetAttributes("C:\\NEW.TXT", attributes), 0);
  std::filesystem::remove(tmp / "c/new.txt");
  EXPECT_EQ(machine->GetAttributes("C:\\NEW.TXT", attributes), dos::ErrFileNotFound);
}

// Four directories of twelve characters and one of eleven: "C:\" and 63 more make 66.
const std::string Deep4 = "AAAAAAAA.AAA\\AAAAAAAA.AAA\\AAAAAAAA.AAA\\AAAAAAAA.AAA";
const std::string Dir66 = Deep4 + "\\AAAAAAAA.AA";
const std::string Dir67 = Deep4 + "\\BBBBBBBB.BBB";


TEST(NameLimits, DirectoriesUpTo66AndFilesUpTo79CharactersOfTheirDosNames) {
  TempDir tmp;
  WriteText(tmp / testsupport::HostPathOf(Dir66 + "\\FFFFFFFF.FFF"), "79");
  WriteText(tmp / testsupport::HostPathOf(Dir67 + "\\X"), "below a directory of 67");
  WriteText(tmp / "ROOT.TXT", "root");
  auto machine = testsupport::StartDos(testsupport::DosSetup({{'C', tmp.path()}}, tmp.path()));

  const struct {
    std::string name;
    const char* opens;
  } cases[] = {
      {"C:\\" + Dir66, "<dir>"},
      {"C:\\" + Dir67, "error 2"},
      {"C:\\" + Dir66 + "\\FFFFFFFF.FFF", "79"},
      {"C:\\" + Dir67 + "\\X", "error 3"},
      // The limits are on the DOS name: typed longer, it is cut to 8.3 first.
      {"C:\\" + Deep4 + "\\AAAAAAAAXYZ.AA\\FFFFFFFFXYZ.FFFXYZ", "79"},
      // And on the name DOS resolves, not on how it was written.
      {"C:\\" + Dir66 + "\\..\\..\\..\\..\\..\\ROOT.TXT", "root"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testsupport::Opened(*machine, c.name), c.opens);
  }
  EXPECT_EQ(machine->ChangeDirectory("C:\\" + Dir66), 0);
  EXPECT_EQ(machine->ChangeDirectory("C:\\" + Dir67), dos::ErrPathNotFound);
}

}  // namespace
