// How DOS names find host files: drives, current directories, letter case, '.', '..',
// wildcards, separators, DOS's length limits, and host names as the emulator shows them (cut to
// 8.3, generated short names, case twins, DEL).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/directory_view.h"
#include "platform/dos/dos.h"
#include "platform/dos/short_name.h"
#include "tests/support/dos_machine.h"
#include "tests/support/step_codes.h"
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
    for (const char* file : {"c/BBS/ZOV.EXE", "c/zov.cfg", "c/Caf\xC3\xA9/x.txt",
                             "c/Mixed/u\xCC\x88.txt", "d/only.txt"}) {
      WriteText(tmp / file, file);  // "Café" in UTF-8; u + combining diaeresis: no CP437 form
    }
    MakeDirs(tmp / "c/BBS/FILES");
#ifndef _WIN32
    // Host names with a wildcard, which Windows cannot hold (their rows are POSIX's below).
    WriteText(tmp / "c/BBS/star*.txt", "c/BBS/star*.txt");
    MakeDirs(tmp / "c/BBS/what?");
#endif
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
      {"ZOV.EXE", "c/BBS/ZOV.EXE"},  // relative to C:'s current directory
      {"zov.exe", "c/BBS/ZOV.EXE"},
      {"C:\\BBS\\ZOV.EXE", "c/BBS/ZOV.EXE"},
      {"c:/bbs/Zov.Exe", "c/BBS/ZOV.EXE"},  // '/' separates too, drive letter either case
      {"C:ZOV.EXE", "c/BBS/ZOV.EXE"},
      {"\\ZOV.CFG", "c/zov.cfg"},
      {"..\\ZOV.CFG", "c/zov.cfg"},
      {"FILES\\..\\.\\ZOV.EXE", "c/BBS/ZOV.EXE"},
      {"C:\\", "<dir>"},
      {"\\", "<dir>"},
      {"C:", "<dir>"},
      // 0.74 lists Café in its UTF-8 bytes, and its DOS takes neither them nor É (90h).
      {"C:\\CAF\xC3\xA9\\X.TXT", "error 3"},
      {"C:\\CAF\x90\\X.TXT", "error 3"},
      {"C:\\Caf\\X.TXT", "error 3"},
      {"D:ONLY.TXT", "d/only.txt"},  // D: stands at its root
      {"d:\\Only.txt", "d/only.txt"},
      {"\\MIXED\\\x81.TXT", "error 3"},  // a byte 0.74 refuses
      {"\\MIXED\\U.TXT", "error 2"},
      {"NOPE.EXE", "error 2"},
      {"NOPE\\ZOV.EXE", "error 3"},
      {"ZOV.EXE\\X", "error 3"},  // a file is no directory
      {"ZOV.*", "error 2"},
      {"Z?V.EXE", "error 2"},
      {"B*\\ZOV.EXE", "error 3"},
      {"C:\\..\\ZOV.CFG", "error 3"},  // never above the root
      {"..\\..\\ZOV.CFG", "error 3"},
      {"C:\\BBS\\", "error 3"},  // trailing separator
      {"FILES/", "error 3"},
      {"C:\\\\BBS", "error 3"},
      {"E:\\X", "error 3"},  // drive not mapped
      {"1:\\X", "error 3"},
      {"", "error 2"},
  };
  for (const NameCase& c : cases) Expect(c);
}

#ifndef _WIN32
// A host name with a wildcard is listed as it is, and opens as typed.
TEST_F(NameResolution, HostNamesWithWildcardsOpenAsTyped) {
  const NameCase cases[] = {
      {"STAR*.TXT", "c/BBS/star*.txt"},
      {"WHAT?", "<dir>"},
  };
  for (const NameCase& c : cases) Expect(c);
}
#endif

// A host tree at C:'s root, each file holding its own path, and what each typed name opens.
void ExpectOpened(const std::vector<const char*>& files, const std::vector<NameCase>& cases) {
  TempDir tmp;
  for (const char* file : files) WriteText(tmp / file, file);
  auto machine = testsupport::StartDos(testsupport::DosSetup({{'C', tmp.path()}}, tmp.path()));
  ASSERT_NE(machine, nullptr);
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testsupport::Opened(*machine, c.name), c.opens);
  }
}

// Host trees as the emulator shows them to a DOS program, and names typed as DOS reads them.
TEST(DosView, NamesAsTheEmulatorShowsThem) {
  ExpectOpened(
      {"BBS/ZOV.EXE", "L1234567", "noext", "SUB/ZOV.EXE", "LongFileName.txt", "a b.txt", ".hidden",
       "my.long.name.txt", "xy z.d e.txt", "..two", "x.y.z",
       "raw\x7F"
       "del",
       "\xE2\x8C\x82room/in.txt", "dev/clock$", "dev/comfy.txt"},
      {
          // Typed names are cut to 8.3 per component, as MS-DOS cuts them.
          {"C:\\BBS\\ZOV.EXEXX", "BBS/ZOV.EXE"},
          {"C:\\L1234567XYZ", "L1234567"},
          {"C:\\BBSDIRECTORY\\ZOV.EXE", "error 3"},  // BBSDIREC is not BBS
                                                     // A dot without extension and trailing blanks
                                                     // are dropped; a second dot is not.
          {"C:\\NOEXT.", "noext"},
          {"C:\\SUB.\\ZOV.EXE", "SUB/ZOV.EXE"},
          {"C:\\BBS\\ZOV.EXE ", "BBS/ZOV.EXE"},
          {"C:\\BBS  \\ZOV.EXE", "BBS/ZOV.EXE"},
          // Blanks that end a part after the cut are DOS's own padding, as the emulator finds too.
          {"C:\\BBS\\ZOV .EXE", "BBS/ZOV.EXE"},
          {"C:\\BBS     X\\ZOV.EXE", "BBS/ZOV.EXE"},  // cut to "BBS     "
          {"C:\\BBS\\ZOV.EXE.", "error 2"},
          {"C:\\BBS\\.EXE", "error 2"},
          // Long host names: only their short name reaches them.
          {"C:\\LONGFI~1.TXT", "LongFileName.txt"},
          {"c:\\longfi~1.txt", "LongFileName.txt"},
          {"C:\\LongFileName.txt", "error 2"},  // the long name itself is cut to LONGFILE.TXT
          {"C:\\LONGFILE.TXT", "error 2"},      // which is no name of the directory
          {"C:\\LONGFI~2.TXT", "error 2"},
          {"C:\\AB~1.TXT", "a b.txt"},  // the blank left out
          {"C:\\A B.TXT", "error 2"},
          {"C:\\HIDDEN~1", ".hidden"},  // a leading dot starts no extension
                                        // The name before the first dot, the last extension, as the
                                        // emulator makes them.
          {"C:\\MY~1.TXT", "my.long.name.txt"},
          {"C:\\XYZ~1.TXT", "xy z.d e.txt"},
          {"C:\\TWO~1", "..two"},
          {"C:\\X~1.Z", "error 2"},  // several dots: listed as X.Y.Z, which DOS cannot open
          {"C:\\X.Y.Z", "error 2"},
          // 0.74's DOS takes no DEL in a name, nor the bytes of its glyph in UTF-8.
          {"C:\\\x7FROOM\\IN.TXT", "error 3"},
          {"C:\\\xE2\x8C\x82ROOM\\IN.TXT", "error 3"},
          {"C:\\RAW\x7F"
           "DEL",
           "error 3"},
          // A device's name opens the device in every directory, not the host file; a name
          // that only begins as one is a file.
          {"C:\\DEV\\CLOCK$", "error 2"},
          {"C:\\DEV\\COMFY.TXT", "dev/comfy.txt"},
      });
}

#ifndef _WIN32
// Host names Windows cannot hold: names that end in a dot, and names of devices.
TEST(DosView, NamesOfDevicesAndNamesThatEndInADot) {
  ExpectOpened({"trail.", "dotdir./in.txt", "dev/con.txt", "dev/Nul", "dev/aux.cfg", "dev/COM1.LST",
                "dev/lpt3/in.txt", "dev/com5.txt", "dev/lpt4"},
               {
                   // A host name that ends in a dot is seen without it.
                   {"C:\\TRAIL", "trail."},
                   {"C:\\TRAIL.", "trail."},
                   {"C:\\DOTDIR\\IN.TXT", "dotdir./in.txt"},
                   // A device's name, with any extension, opens the device in every directory, not
                   // the host file; a twin under a short name is a file like any other.
                   {"C:\\DEV\\CON.TXT", "error 2"},
                   {"C:\\DEV\\NUL", "error 2"},
                   {"C:\\DEV\\AUX.CFG", "error 2"},
                   {"C:\\DEV\\COM1.LST", "error 2"},
                   {"C:\\DEV\\LPT3\\IN.TXT", "error 3"},
                   {"C:\\DEV\\COM5.TXT", "dev/com5.txt"},
                   {"C:\\DEV\\LPT4", "dev/lpt4"},
               });
}
#endif

// Short names are numbered in the order the host lists the folder, one counter per stem
// whatever the extension, and of case twins the first listed keeps the plain name. The order
// is the host's: each group's expectation is read against the folder's real listing.
// Each host name with its DOS name, '#' standing for what its place in the listing gives: the
// first listed gets ranks[0], the second ranks[1] ...
struct ListingCase {
  const char* folder;
  std::vector<std::pair<std::string, std::string>> group;
  std::vector<std::string> ranks;
  std::vector<std::string> others;  // 8.3 names beside them, which keep their own
};

void ExpectShortNamesInListingOrder(const std::vector<ListingCase>& cases) {
  TempDir tmp;
  for (const auto& c : cases) {
    for (const auto& [name, dosName] : c.group) WriteText(tmp / (c.folder + ("/" + name)), name);
    for (const std::string& name : c.others) WriteText(tmp / (c.folder + ("/" + name)), name);
  }
  auto machine = testsupport::StartDos(testsupport::DosSetup({{'C', tmp.path()}}, tmp.path()));
  ASSERT_NE(machine, nullptr);
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (const auto& [name, dosName] : c.group) names.push_back(name);
    const auto order = testsupport::InListingOrder(tmp / c.folder, names);
    for (size_t rank = 0; rank < order.size(); ++rank) {
      std::string dosName;
      for (const auto& [name, pattern] : c.group) {
        if (name == order[rank]) dosName = pattern;
      }
      dosName.replace(dosName.find('#'), 1, c.ranks[rank]);
      SCOPED_TRACE(std::string(c.folder) + "\\" + dosName);
      EXPECT_EQ(testsupport::Opened(*machine, std::string("C:\\") + c.folder + "\\" + dosName),
                dos::IsDeviceName(dosName) ? "error 2" : order[rank]);
    }
    for (const std::string& name : c.others) {
      EXPECT_EQ(testsupport::Opened(*machine, std::string("C:\\") + c.folder + "\\" + name), name);
    }
  }
}

TEST(DosView, ShortNamesFollowTheHostsListingOrder) {
  ExpectShortNamesInListingOrder({
      {"long",
       {{"LongFileName.txt", "LONGFI~#.TXT"}, {"LongFileNameToo.txt", "LONGFI~#.TXT"}},
       {"1", "2"},
       {}},
      // One counter for the stem, whatever follows it.
      {"stems",
       {{"Downloads.txt", "DOWNLO~#.TXT"},
        {"downloads.zip", "DOWNLO~#.ZIP"},
        {"Downloads", "DOWNLO~#"}},
       {"1", "2", "3"},
       {}},
      {"dots", {{".hidden", "HIDDEN~#"}, {".hidden.txt", "HIDDEN~#.TXT"}}, {"1", "2"}, {}},
      {"mixed",
       {{"MyDocuments.bak", "MYDOCU~#.BAK"},
        {"MyDocuments.bac", "MYDOCU~#.BAC"},
        {"MyDocuments", "MYDOCU~#"}},
       {"1", "2", "3"},
       {"MYDOCU~1.TXT"}},  // which holds ~1 only with its own extension
      // From ten on the number takes a byte of the stem.
      {"areas",
       {{"file_areas_1", "FILE_#"},
        {"file_areas_2", "FILE_#"},
        {"file_areas_3", "FILE_#"},
        {"file_areas_4", "FILE_#"},
        {"file_areas_5", "FILE_#"},
        {"file_areas_6", "FILE_#"},
        {"file_areas_7", "FILE_#"},
        {"file_areas_8", "FILE_#"},
        {"file_areas_9", "FILE_#"},
        {"file_areas_10", "FILE_#"},
        {"file_areas_11", "FILE_#"}},
       {"A~1", "A~2", "A~3", "A~4", "A~5", "A~6", "A~7", "A~8", "A~9", "~10", "~11"},
       {}},
  });
}

#ifndef _WIN32
// Case twins, and a device's name among them, which Windows cannot hold.
TEST(DosView, ShortNamesOfCaseTwinsFollowTheHostsListingOrder) {
  ExpectShortNamesInListingOrder({
      {"twins",
       {{"README", "README#"}, {"ReadMe", "README#"}, {"readme", "README#"}},
       {"", "~1", "~2"},
       {}},
      // A device's twin is a file under its short name; the plain name stays the device's.
      {"dev", {{"con.txt", "CON#.TXT"}, {"Con.txt", "CON#.TXT"}}, {"", "~1"}, {}},
  });
}
#endif

// The same names listed in other orders, as other file systems list them.
TEST(DosView, DosNamesPerListingOrder) {
  const struct {
    std::vector<std::string> listed;
    std::vector<std::string> dosNames;
  } cases[] = {
      {{"TWIN.TXT", "twin.txt"}, {"TWIN.TXT", "TWIN~1.TXT"}},
      {{"twin.txt", "TWIN.TXT"}, {"TWIN.TXT", "TWIN~1.TXT"}},  // the first keeps it
      {{"Downloads", "downloads.zip", "Downloads.txt"},
       {"DOWNLO~1", "DOWNLO~2.ZIP", "DOWNLO~3.TXT"}},
      {{"downloads.zip", "Downloads.txt", "Downloads"},
       {"DOWNLO~1.ZIP", "DOWNLO~2.TXT", "DOWNLO~3"}},
      // A real 8.3 name that looks generated: listed after the long name whose short name it
      // is, it is numbered in its turn; listed before, both are listed under it.
      {{"aa.bbbb", "AA~1.BBB"}, {"AA~1.BBB", "AA~1~2.BBB"}},
      {{"AA~1.BBB", "aa.bbbb"}, {"AA~1.BBB", "AA~1.BBB"}},
      // The emulator compares stems by a prefix: AB~1 is equal to ABC.DE, and ~A... to all.
      {{"a b.txt", "ab c.d e.txt"}, {"AB~1.TXT", "ABC~2.TXT"}},
      {{"ab c.d e.txt", "a b.txt"}, {"ABC~1.TXT", "AB~1.TXT"}},
      {{"~a long one.txt", "zzlongname.txt", "~b long one.txt"},
       {"~ALONG~1.TXT", "ZZLONG~2.TXT", "~BLONG~2.TXT"}},
      // From ten on the number takes a byte of the base, and the comparison follows it.
      {{"file_areas_1", "file_areas_2", "file_areas_3", "file_areas_4", "file_areas_5",
        "file_areas_6", "file_areas_7", "file_areas_8", "file_areas_9", "file_areas_10",
        "file_azzz_11"},
       {"FILE_A~1", "FILE_A~2", "FILE_A~3", "FILE_A~4", "FILE_A~5", "FILE_A~6", "FILE_A~7",
        "FILE_A~8", "FILE_A~9", "FILE_~10", "FILE_~11"}},
      // Stems that differ take their own counters.
      {{"LongFileName.txt", "LongerName.txt", "LongFileNameToo.txt"},
       {"LONGFI~1.TXT", "LONGER~1.TXT", "LONGFI~2.TXT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listed.front() + ", " + c.listed.back());
    EXPECT_EQ(dos::DosNamesInListingOrder(c.listed, dos::Variant::Dosbox074), c.dosNames);
  }
}

// Bytes DOS forbids, as each emulator takes them (listed in each by run-headless.sh): 0.74 and
// staging show the name as it is, blanks left out, and their DOS refuses , ; = [ ] ... in a
// name; DOSBox-X makes a short name with '_' for each such byte, '+' among them.
struct VariantCase {
  dos::Variant variant;
  const char* name;
  const char* opens;  // "<twin>": the case twin the host lists second
};

void ExpectOpenedByVariant(const std::vector<const char*>& files,
                           const std::vector<VariantCase>& cases) {
  TempDir tmp;
  for (const char* file : files) WriteText(tmp / file, file);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(dos::VariantName(c.variant)) + " " + c.name);
    dos::Setup setup = testsupport::DosSetup({{'C', tmp.path()}}, tmp.path());
    setup.variantName = dos::VariantName(c.variant);
    auto machine = testsupport::StartDos(setup);
    const bool twin = c.opens == std::string("<twin>");
    EXPECT_EQ(
        testsupport::Opened(*machine, c.name),
        twin ? testsupport::InListingOrder(tmp.path(), {"TWIN.TXT", "twin.txt"})[1] : c.opens);
  }
}

TEST(DosView, ForbiddenBytesAsEachVariantTakesThem) {
  using dos::Variant;
  ExpectOpenedByVariant(
      {"C++.TXT", "a,b.txt", "ab c+d.txt", "Lo+ng;Name.t,x t", "plus+longname.txt", ".x"},
      {
          {Variant::Dosbox074, "C:\\C++.TXT", "C++.TXT"},
          {Variant::Dosbox074, "C:\\A,B.TXT", "error 3"},  // listed so, but refused
          {Variant::Dosbox074, "C:\\AB~1.TXT", "error 2"},
          {Variant::Dosbox074, "C:\\ABC+D~1.TXT", "ab c+d.txt"},
          {Variant::Dosbox074, "C:\\PLUS+L~1.TXT", "plus+longname.txt"},
          {Variant::Dosbox074, "C:\\LO+NG;~1.T,X", "error 3"},
          {Variant::Dosbox074, "C:\\.X", ".x"},  // a dot and no more than three: a plain name
          {Variant::Dosbox074, "C:\\X~1", "error 2"},
          {Variant::X, "C:\\X~1", ".x"},
          {Variant::Staging, "C:\\C++.TXT", "C++.TXT"},
          {Variant::Staging, "C:\\ABC+D~1.TXT", "ab c+d.txt"},
          {Variant::Staging, "C:\\A,B.TXT", "error 3"},
          {Variant::X, "C:\\C__~1.TXT", "C++.TXT"},
          {Variant::X, "C:\\A_B~1.TXT", "a,b.txt"},
          {Variant::X, "C:\\ABC_D~1.TXT", "ab c+d.txt"},
          {Variant::X, "C:\\LO_NG_~1.T_X", "Lo+ng;Name.t,x t"},
          {Variant::X, "C:\\PLUS_L~1.TXT", "plus+longname.txt"},
      });
}

#ifndef _WIN32
// Wildcards and case twins, which Windows cannot hold, among the names above as before: the
// short names the twins get depend on what the folder lists before them.
TEST(DosView, ForbiddenBytesAndCaseTwinsAsEachVariantTakesThem) {
  using dos::Variant;
  ExpectOpenedByVariant({"C++.TXT", "a,b.txt", "ab c+d.txt", "Lo+ng;Name.t,x t", "star*.txt",
                         "plus+longname.txt", "what?/in.txt", "TWIN.TXT", "twin.txt", ".x"},
                        {
                            {Variant::Dosbox074, "C:\\STAR~1.TXT", "error 2"},
                            {Variant::Dosbox074, "C:\\WHAT~1\\IN.TXT", "error 3"},
                            {Variant::X, "C:\\STAR_~1.TXT", "star*.txt"},
                            {Variant::X, "C:\\WHAT_~1\\IN.TXT", "what?/in.txt"},
                            // Case twins get short names of their own in all three.
                            {Variant::X, "C:\\TWIN~1.TXT", "<twin>"},
                            {Variant::Dosbox074, "C:\\TWIN~1.TXT", "<twin>"},
                        });
}

// Case twins and names that end in dots among the fixtures below, which Windows cannot hold.

// What a lookup of an entry's DOS name finds, and the DOS name found for its host name, are
// what the whole view shows.
void ExpectFoundAsShown(const std::string& folder, dos::Variant variant,
                        const dos::ViewEntry& shown) {
  SCOPED_TRACE(shown.hostName);
  std::optional<dos::ViewEntry> found;
  ASSERT_EQ(testsupport::CodeInto(dos::FindInDirectory(folder, shown.dosName, variant), found), 0);
  if (dos::TypedRefusal(shown.dosName, dos::NamesOf(variant)) != dos::Refusal::None) {
    return;  // listed, but refused by that emulator's DOS calls
  }
  ASSERT_TRUE(found.has_value());
  if (!shown.reachable) {
    // An entry listed under another one's name ("Trail.." as TRAIL., which is TRAIL), which
    // opens that other one.
    EXPECT_NE(found->hostName, shown.hostName);
    EXPECT_TRUE(found->reachable);
  } else {
    EXPECT_EQ(found->hostName, shown.hostName);
    EXPECT_EQ(found->dosName, shown.dosName);
    EXPECT_EQ(found->isDirectory, shown.isDirectory);
  }
  found.reset();
  ASSERT_EQ(testsupport::CodeInto(dos::FindHostName(folder, shown.hostName, variant), found),
            0);  // the way back
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->dosName, shown.dosName);
}

// A name is looked up without making up all of the directory's short names: what it finds,
// and the DOS name found for a host name, must be what the whole view gives, for twins and
// stems of every kind.
TEST(DosView, LookupFindsWhatTheWholeViewShows) {
  TempDir tmp;
  for (const char* file : {"TWIN.TXT",
                           "twin.txt",
                           "Twin.txt",
                           "pair.txt",
                           "Pair.txt",
                           "trail.",
                           "TRAIL",
                           "Trail..",
                           "\xC3\xA9lan.txt",
                           "\xC3\x89LAN.TXT",
                           "\xE2\x8C\x82"
                           "a",
                           "\x7F"
                           "A",
                           "x",
                           "X",
                           "LONGFI~1.TXT",
                           "LongFileName.txt",
                           "a b",
                           "AB~1",
                           "dir./in.txt",
                           "DIR/in.txt",
                           "+long name.txt",
                           ".longname",
                           "..Long.Names",
                           "~tilde name",
                           "\xC3\xA9long name",
                           "Lo+ng;Name.t,x t",
                           "a,b.txt"}) {
    WriteText(tmp / file, file);
  }
  // Then in a folder large enough that a lookup names only the entries that may share a first
  // byte with the name: among thousands of others, some of which share it.
  constexpr size_t Fillers = 5000;
  for (const size_t fillers : {size_t{0}, Fillers}) {
    SCOPED_TRACE(fillers);
    for (size_t i = 0; i < fillers; ++i) {
      WriteText(tmp / ((i % 2 != 0 ? "long filler " : "filler") + std::to_string(i) + ".txt"), "");
    }
    for (const dos::Variant variant :
         {dos::Variant::Dosbox074, dos::Variant::Staging, dos::Variant::X}) {
      SCOPED_TRACE(dos::VariantName(variant));
      const auto view = dos::ReadDirectoryView(tmp.path(), variant);
      ASSERT_EQ(testsupport::CodeOf(view), 0);
      // DOSBox-X does not see the name with the glyph ⌂, which code page 437 writes as DEL.
      ASSERT_EQ(view->entries.size(), fillers + (variant == dos::Variant::X ? 26u : 27u));
      for (const dos::ViewEntry& shown : view->entries) {
        if (shown.hostName.find("filler") != std::string::npos) continue;
        ExpectFoundAsShown(tmp.path(), variant, shown);
      }
      std::optional<dos::ViewEntry> found;
      EXPECT_EQ(testsupport::CodeInto(dos::FindInDirectory(tmp.path(), "NONE", variant), found), 0);
      EXPECT_FALSE(found.has_value());
      EXPECT_NE(testsupport::CodeOf(dos::FindInDirectory(tmp / "nowhere", "X", variant)),
                0);  // gone meanwhile
    }
  }
}
#endif

TEST_F(NameResolution, NothingIsCached) {
  uint8_t attributes = 0;
  EXPECT_EQ(testsupport::CodeInto(machine->GetAttributes("C:\\NEW.TXT"), attributes),
            dos::ErrFileNotFound);
  WriteText(tmp / "c/new.txt", "made by the host");
  EXPECT_EQ(testsupport::CodeInto(machine->GetAttributes("C:\\NEW.TXT"), attributes), 0);
  std::filesystem::remove(tmp / "c/new.txt");
  EXPECT_EQ(testsupport::CodeInto(machine->GetAttributes("C:\\NEW.TXT"), attributes),
            dos::ErrFileNotFound);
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
  EXPECT_EQ(testsupport::CodeOf(machine->ChangeDirectory("C:\\" + Dir66)), 0);
  EXPECT_EQ(testsupport::CodeOf(machine->ChangeDirectory("C:\\" + Dir67)), dos::ErrPathNotFound);
}

}  // namespace
