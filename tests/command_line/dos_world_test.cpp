// --drives and --dir: what the DOS side sees, from the configuration the emulator reads.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/command_failure.h"
#include "cli/command_line.h"
#include "cli/dos_world_command.h"
#include "tests/support/dos_machine.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::MakeDirs;
using testsupport::TempDir;
using testsupport::WriteText;

// Runs the drive and directory commands in process and checks their text, JSON and error output.
// The DosWorld fixture lays out host folders and a dosbox.conf before it starts the machine, since
// the machine reads both. Its tests then send words through Printout, which parses them, runs the
// command and hands back what came out as a Printed. The last test stops at the parser and needs
// no machine.
struct Printed {
  bool failed = false;
  std::string out;
  std::string err;
};

Printed Printout(const dos::Dos& dos, const std::vector<std::string_view>& words) {
  const auto line = cli::ParseCommandLine(words);
  EXPECT_TRUE(line.ok()) << line.fault().cause;
  std::ostringstream out;
  const failure::Status shown = cli::RunDosWorldCommand(*line, dos, out);
  Printed printed{!shown, out.str(), ""};
  if (!shown) printed.err = failure::Told("zovcfg", cli::CommandFailure(dos, shown.fault()));
  return printed;
}

// The entries of C:\FILES in JSON, by host name.
std::map<std::string, nlohmann::json> DirByHost(const dos::Dos& dos) {
  std::map<std::string, nlohmann::json> byHost;
  const auto json = nlohmann::json::parse(Printout(dos, {"--dir", "C:\\FILES", "--json"}).out);
  for (const auto& entry : json) byHost[entry["host"]] = entry;
  EXPECT_EQ(byHost.size(), json.size()) << "a host name listed twice";
  return byHost;
}

class DosWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeDirs(tmp / "bbs/FILES/Uploads_2024");
    WriteText(tmp / "bbs/FILES/AREAS.BBS", "areas");
    WriteText(tmp / "dosbox.conf", "[autoexec]\nmount c " + tmp / "bbs" + "\nmount d " +
                                       tmp / "gone" +
                                       "\nimgmount e x.img\npath C:\\BBS\nc:\ncd files\n");
    dos::Setup setup = testsupport::DosSetup({}, tmp / "outside");
    MakeDirs(tmp / "outside");
    setup.emulatorConfigs = {tmp / "dosbox.conf"};
    setup.variantName = "x";
    machine = testsupport::StartDos(setup);
  }
  TempDir tmp;
  std::unique_ptr<dos::Dos> machine;
};

#ifndef _WIN32
// POSIX's for now: on Windows the drives are shown as C:\..., but the cause of a drive left
// out names its folder as the configuration reader joined it, C:/..., and the text would have
// to hold both spellings.
TEST_F(DosWorld, DrivesTellTheConfigurationTheVariantAndEachDrive) {
  const Printed text = Printout(*machine, {"--drives"});
  EXPECT_FALSE(text.failed);
  EXPECT_EQ(text.out, "configuration: " + tmp / "dosbox.conf" +
                          "\n"
                          "variant: x (named by DOSBOX_VARIANT or by the configuration file)\n"
                          "C: " +
                          tmp / "bbs" +
                          "\n"
                          "D: left out: folder " +
                          tmp / "gone" +
                          ": No such file or directory\n"
                          "E: left out: image " +
                          tmp / "x.img" +
                          ": No such file or directory\n"
                          "Z: the emulator's own, which holds no host folder\n"
                          "PATH: C:\\BBS\n"
                          "current: C:\\FILES\n");
  const auto json = nlohmann::json::parse(Printout(*machine, {"--drives", "--json"}).out);
  EXPECT_EQ(json["variant"], "x");
  EXPECT_EQ(json["drives"]["C:"], tmp / "bbs");
  EXPECT_EQ(json["leftOut"].size(), 2u);
  EXPECT_EQ(json["current"], "C:\\FILES");
  EXPECT_EQ(json["path"], "C:\\BBS");
}
#endif

TEST_F(DosWorld, DirListsAsTheEmulatorDoes) {
  const auto byHost = DirByHost(*machine);
  ASSERT_EQ(byHost.size(), 2u);
  EXPECT_EQ(byHost.at("Uploads_2024")["dos"], "UPLOAD~1");
  EXPECT_EQ(byHost.at("Uploads_2024")["directory"], true);
  EXPECT_EQ(byHost.at("AREAS.BBS")["dos"], "AREAS.BBS");
  EXPECT_EQ(byHost.at("AREAS.BBS")["opens"], true);
  // The text form in the same order, one entry a line.
  const std::string text = Printout(*machine, {"--dir=c:\\files"}).out;
  EXPECT_NE(text.find("UPLOAD~1     <DIR> Uploads_2024\n"), std::string::npos) << text;
  for (const char* missing : {"C:\\NOPE", "E:\\", "C:\\FILES\\AREAS.BBS"}) {
    const Printed refused = Printout(*machine, {"--dir", missing});
    EXPECT_TRUE(refused.failed) << missing;
    EXPECT_EQ(refused.err, std::string("zovcfg: ") + missing + ": Path does not exist\n");
  }
}

#ifndef _WIN32
// Host files named as devices, and names ending in dots, which Windows cannot hold: POSIX's.

// A host file named as a device is listed, and DOS opens the console instead.
TEST_F(DosWorld, DirSaysADeviceNameDoesNotOpen) {
  WriteText(tmp / "bbs/FILES/con.txt", "a device's name");
  const auto byHost = DirByHost(*machine);
  ASSERT_EQ(byHost.size(), 3u);
  EXPECT_EQ(byHost.at("con.txt")["dos"], "CON.TXT");
  EXPECT_EQ(byHost.at("con.txt")["opens"], false);
  const std::string text = Printout(*machine, {"--dir=c:\\files"}).out;
  EXPECT_NE(text.find("CON.TXT            con.txt  (a DOS device: does not open)\n"),
            std::string::npos)
      << text;
}

// Why each listed name does not open, as each variant has it, and what the emulator's dir
// leaves out: staging's names that begin with a dot, which open all the same.
TEST(DosWorldDir, SaysWhyANameDoesNotOpenAndWhatTheEmulatorsDirLeavesOut) {
  TempDir tmp;
  for (const char* file : {".hidden", "a,b.txt", "a.b.c", "Trail..", "TRAIL", "con.txt"}) {
    WriteText(tmp / file, file);
  }
  const struct {
    const char* variant;
    std::vector<std::string> lines;  // each a line of the text, whole
    size_t unlisted;
  } cases[] = {
      {"0.74",
       {"A,B.TXT            a,b.txt  (a character the emulator's DOS refuses: does not open)",
        "A.B.C              a.b.c  (two dots, which DOS reads as no name: does not open)",
        "TRAIL.             Trail..  (the name opens another entry: this one cannot be reached)",
        "CON.TXT            con.txt  (a DOS device: does not open)", "HIDDEN~1           .hidden",
        "TRAIL              TRAIL"},
       0},
      {"staging",
       {"A,B.TXT            a,b.txt  (a character the emulator's DOS refuses: does not open)",
        "(1 more that the emulator's dir leaves out: host names that begin with '.'; they open)"},
       1},
      {"x",
       {"A_B~1.TXT          a,b.txt", "A~1.C              a.b.c", "TRAIL~1            Trail.."},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    dos::Setup setup = testsupport::DosSetup({{'C', tmp.path()}}, tmp.path());
    setup.variantName = c.variant;
    const auto machine = testsupport::StartDos(setup);
    const std::string text = Printout(*machine, {"--dir", "C:\\"}).out;
    for (const std::string& line : c.lines) {
      EXPECT_NE(text.find(line + "\n"), std::string::npos) << line << "\n" << text;
    }
    EXPECT_EQ(text.find(".hidden") == std::string::npos, c.unlisted == 1) << text;
    const auto json = nlohmann::json::parse(Printout(*machine, {"--dir", "C:\\", "--json"}).out);
    ASSERT_EQ(json.size(), 6u);  // every entry, listed or not
    size_t unlisted = 0;
    for (const auto& entry : json) {
      if (entry["listed"] == false) {
        ++unlisted;
        EXPECT_EQ(entry["host"], ".hidden");
        EXPECT_EQ(entry["opens"], true);
      }
      if (entry["host"] == "con.txt") {
        EXPECT_EQ(entry["why"], "device");
      }
    }
    EXPECT_EQ(unlisted, c.unlisted);
  }
}
#endif

#ifndef _WIN32
// POSIX's: under wine the final path of a folder whose name carries these controls comes back
// without them.

// A drive's host folder whose name carries a C1 control (CSI, U+009B, clears a screen as ESC [
// does) or DEL, and a file of it with DEL, which DOS lists as the glyph: standard output gets
// them escaped in JSON as in text, and the JSON reads back as the names.
TEST(DosWorldJson, ControlsInHostNamesAreEscapedAndReadBack) {
  TempDir tmp;
  const std::string drive =
      "bbs\xC2\x9B"
      "2J\x7F";
  const std::string file = "up\x7F.txt";
  MakeDirs(tmp / drive);
  WriteText(tmp / (drive + "/" + file), "uploaded");
  const auto machine =
      testsupport::StartDos(testsupport::DosSetup({{'C', tmp / drive}}, tmp / drive));
  for (const std::vector<std::string_view>& words :
       {std::vector<std::string_view>{"--drives", "--json"},
        {"--dir", "C:\\", "--json"},
        {"--drives"},
        {"--dir", "C:\\"}}) {
    const Printed printed = Printout(*machine, words);
    ASSERT_FALSE(printed.failed) << printed.err;
    for (size_t at = 0; at < printed.out.size(); ++at) {
      const auto byte = static_cast<unsigned char>(printed.out[at]);
      EXPECT_NE(byte, 0x7F) << words.front() << " at " << at;
      if (byte == 0xC2 && at + 1 < printed.out.size()) {
        EXPECT_GE(static_cast<unsigned char>(printed.out[at + 1]), 0xA0) << words.front();
      }
    }
  }
  const std::string drives = Printout(*machine, {"--drives", "--json"}).out;
  EXPECT_NE(drives.find("bbs\\u009b2J\\u007f"), std::string::npos) << drives;
  EXPECT_EQ(nlohmann::json::parse(drives)["drives"]["C:"], tmp / drive);
  const std::string dir = Printout(*machine, {"--dir", "C:\\", "--json"}).out;
  EXPECT_NE(dir.find("\"host\": \"up\\u007f.txt\""), std::string::npos) << dir;
  const auto listed = nlohmann::json::parse(dir);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["host"], file);
  EXPECT_EQ(listed[0]["dos"], "UP⌂.TXT");
}
#endif

TEST(DosWorldLine, FormsThatDoNotGoTogether) {
  for (const std::vector<std::string_view>& words :
       {std::vector<std::string_view>{"--drives", "--dir", "C:\\"},
        {"--drives", "--show"},
        {"--dir", "C:\\", "--set", "TopRuler=Y"},
        {"--drives", "--target", "C:\\ZOV.EXE"},
        {"--dir"},
        {"--dir="}}) {
    const auto line = cli::ParseCommandLine(words);
    ASSERT_FALSE(line.ok()) << words.front();
    EXPECT_EQ(line.fault().kind, failure::Kind::Usage);
    EXPECT_FALSE(line.fault().cause.empty());
  }
}

}  // namespace
