// The emulator's configuration: its [autoexec] lines turned into drives, PATH and current
// directory, and a DOS machine made from them together with DOSDRIVE_x and DOSPATH.
#include "platform/dos/emulator_config.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/support/dos_machine.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::MakeDirs;
using testsupport::TempDir;
using testsupport::WriteText;

// Host folders for the configurations to mount; $ in a configuration stands for the
// temporary directory, and the configuration itself lives in $/conf.
class EmulatorConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"bbs/SUB", "util", "dos files", "home/cd", "conf/rel", "outside"}) {
      MakeDirs(tmp / folder);
    }
    WriteText(tmp / "bbs/ID", "bbs");
    WriteText(tmp / "util/ID", "util");
    WriteText(tmp / "file.txt", "not a folder");
  }
  std::string Config(const std::string& name, std::string text) {
    for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at)) {
      text.replace(at, 1, tmp.path());
    }
    WriteText(tmp / ("conf/" + name), text);
    return tmp / ("conf/" + name);
  }
  // The configuration read, in one line: "C:bbs D:home/cd image:D path=... on:C cd:C\SUB".
  std::string Read(const std::vector<std::string>& files, std::string& error) {
    dos::EmulatorConfig config;
    if (!dos::ReadEmulatorConfig(files, tmp / "outside", tmp / "home", config, error)) {
      return "failed";
    }
    std::string summary;
    for (size_t d = 0; d < 26; ++d) {
      const std::string letter(1, static_cast<char>('A' + d));
      std::string root = config.driveRoots[d];
      if (root.rfind(tmp.path() + "/", 0) == 0) root = root.substr(tmp.path().size() + 1);
      if (!root.empty()) summary += letter + ":" + root + " ";
      if (config.imageDrives[d]) summary += "image:" + letter + " ";
    }
    summary += "path=" + config.path;
    if (config.currentDrive) summary += std::string(" on:") + char('A' + *config.currentDrive);
    for (const auto& change : config.directoryChanges) {
      summary += std::string(" cd:") + char('A' + change.drive) + change.directory;
    }
    return summary;
  }
  dos::Setup SetupFor(const std::string& text) {
    dos::Setup setup = testsupport::DosSetup({}, tmp / "outside");
    setup.emulatorConfigs = {Config("dosbox.conf", text)};
    setup.home = tmp / "home";
    return setup;
  }

  TempDir tmp;
};

TEST_F(EmulatorConfigTest, AutoexecLinesGiveDrivesPathAndCurrentDirectory) {
  const struct {
    const char* why;
    const char* text;
    const char* read;
  } cases[] = {
      {"a plain mount", "[autoexec]\nmount c $/bbs\n", "C:bbs path="},
      {"only [autoexec] runs", "[sdl]\nmount c $/nowhere\n[dosbox]\nmount d $/bbs\n", "path="},
      {"section names in any case", "[AutoExec]\nmount c $/bbs\n", "C:bbs path="},
      {"upper case, a quoted folder with a blank",
       "[autoexec]\nMOUNT C \"$/dos files\"\n", "C:dos files path="},
      {"~ is the home folder; cdrom type and label change nothing",
       "[autoexec]\nmount d ~/cd -t cdrom -label BBSCD\n", "D:home/cd path="},
      {"a relative folder is taken from the configuration's folder",
       "[autoexec]\nmount c rel\n", "C:conf/rel path="},
      {"the drive with its colon; options before the folder",
       "[autoexec]\nmount c: -freesize 1024 -t dir $/bbs -ioctl\n", "C:bbs path="},
      {"a drive mounted already is refused",
       "[autoexec]\nmount c $/bbs\nmount c $/util\n", "C:bbs path="},
      {"unmounted, it can be mounted again",
       "[autoexec]\nmount c $/bbs\nmount -u c\nmount c $/util\n", "C:util path="},
      {"an overlay lies over the drive and is not read",
       "[autoexec]\nmount c $/bbs\nmount c $/util -t overlay\n", "C:bbs path="},
      {"Z: is the emulator's own", "[autoexec]\nmount z $/bbs\n", "path="},
      {"a disk image is a drive we cannot read",
       "[autoexec]\nimgmount d $/cd.iso -t iso\n", "image:D path="},
      {"an image for a drive already there is refused",
       "[autoexec]\nmount d $/bbs\nimgmount d $/cd.iso -t iso\n", "D:bbs path="},
      {"an image unmounted", "[autoexec]\nimgmount d $/cd.iso\nimgmount -u d\n", "path="},
      {"a boot disk makes no drive", "[autoexec]\nimgmount 2 $/hdd.img -t hdd -fs none\n",
       "path="},
      {"mount without folder only shows", "[autoexec]\nmount\nmount c\n", "path="},
      {"PATH as a command", "[autoexec]\npath C:\\BBS;C:\\UTIL\n", "path=C:\\BBS;C:\\UTIL"},
      {"PATH= and set with %PATH%",
       "[autoexec]\nPATH=C:\\BBS\nset path=%PATH%;D:\\UTIL\n", "path=C:\\BBS;D:\\UTIL"},
      {"%path% in any case, SET in capitals",
       "[autoexec]\nSET PATH=Z:\\\npath %path%;C:\\X\n", "path=Z:\\;C:\\X"},
      {"PATH alone shows it; PATH ; empties it",
       "[autoexec]\npath C:\\A\npath\n", "path=C:\\A"},
      {"PATH ; empties it", "[autoexec]\npath C:\\A\npath ;\n", "path="},
      {"set of another variable", "[autoexec]\nset pathext=C:\\X\nset temp=C:\\\n", "path="},
      {"every variable is expanded as in a batch file, one not set to nothing, %% to %",
       "[autoexec]\nset BBS=C:\\BBS\npath %bbs%;%NONE%X;C:\\100%%\n", "path=C:\\BBS;X;C:\\100%"},
      {"a variable set to nothing is gone",
       "[autoexec]\nset U=C:\\U\nset u=\npath %U%;C:\\A\n", "path=;C:\\A"},
      {"a variable in a mount line", "[autoexec]\nset D=bbs\nmount c $/%d%\n", "C:bbs path="},
      {"a % that closes nothing stays", "[autoexec]\npath C:\\50%\n", "path=C:\\50%"},
      {"comments, echo and other commands are passed over",
       "[autoexec]\n# mount c $/nowhere\n; mount d $/nowhere\n@echo off\nrem mount e $/no\n"
       "echo mount f $/no\nkeyb gr\n",
       "path="},
      {"@, leading blanks and CRLF",
       "[autoexec]\r\n@mount c $/bbs\r\n   MOUNT d $/util\r\n\tpath C:\\BBS\r\n",
       "C:bbs D:util path=C:\\BBS"},
      {"a drive change, then cd", "[autoexec]\nmount c $/bbs\nc:\ncd \\sub\n",
       "C:bbs path= on:C cd:C\\sub"},
      {"cd written together with its argument", "[autoexec]\nmount c $/bbs\nC:\ncd\\sub\ncd..\n",
       "C:bbs path= on:C cd:C\\sub cd:C.."},
      {"a cd while still on Z: changes nothing",
       "[autoexec]\nmount c $/bbs\ncd \\sub\nc:\n", "C:bbs path= on:C"},
      {"cd of another drive, by its letter",
       "[autoexec]\nmount c $/bbs\nmount d $/util\nc:\nchdir d:\\files\n",
       "C:bbs D:util path= on:C cd:D\\files"},
      {"a drive that is not mounted cannot be selected",
       "[autoexec]\nmount c $/bbs\ne:\n", "C:bbs path="},
      {"back on Z:", "[autoexec]\nmount c $/bbs\nc:\nz:\n", "C:bbs path="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::string error;
    EXPECT_EQ(Read({Config("dosbox.conf", c.text)}, error), c.read) << error;
  }
}

TEST_F(EmulatorConfigTest, SeveralFilesRunOneAfterTheOther) {
  const std::string first = Config("first.conf", "[autoexec]\nmount c $/bbs\npath C:\\BBS\n");
  const std::string second =
      Config("second.conf", "[sdl]\nfullscreen=false\n[autoexec]\nc:\npath %PATH%;C:\\UTIL\n");
  std::string error;
  EXPECT_EQ(Read({first, "", second}, error), "C:bbs path=C:\\BBS;C:\\UTIL on:C");
  // A relative file name is taken from the base folder (the host's current directory), and
  // a relative folder in it from the folder of that file.
  WriteText(tmp / "outside/local.conf", "[autoexec]\nmount d ../util\n");
  EXPECT_EQ(Read({"local.conf"}, error), "D:outside/../util path=");
}

// ~name is that user's home folder, as the emulator takes it; the user running the tests is
// the one whose home folder is known for certain.
TEST_F(EmulatorConfigTest, TildeAndANameIsThatUsersHome) {
  const passwd* me = getpwuid(getuid());
  ASSERT_NE(me, nullptr);
  const std::string name = me->pw_name, home = me->pw_dir;
  std::string error;
  EXPECT_EQ(Read({Config("user.conf", "[autoexec]\nmount c ~" + name + "\nmount d ~" + name +
                                          "/\n")},
                 error),
            "C:" + home + " D:" + home + "/ path=")
      << error;
  // An unknown user is no home folder: the word is a relative folder, which is not there.
  EXPECT_EQ(Read({Config("nobody.conf", "[autoexec]\nmount c ~no-such-user-zq\n")}, error),
            "failed");
}

TEST_F(EmulatorConfigTest, FaultsNameTheFileAndTheLine) {
  ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0644), 0);
  const struct {
    std::vector<std::string> files;
    std::string error;
  } cases[] = {
      {{Config("a.conf", "[autoexec]\n\nmount c $/missing\n")},
       tmp / "conf/a.conf:3: mount C: " + tmp / "missing: No such file or directory"},
      {{Config("b.conf", "[autoexec]\r\nmount d \"$/file.txt\"\r\n")},
       tmp / "conf/b.conf:2: mount D: " + tmp / "file.txt: Not a directory"},
      {{Config("c.conf", "[autoexec]\nmount c ~/nothing\n")},
       tmp / "conf/c.conf:2: mount C: " + tmp / "home/nothing: No such file or directory"},
      {{Config("r.conf", "[autoexec]\nmount c nothere\n")},  // said as the folder it looked for
       tmp / "conf/r.conf:2: mount C: " + tmp / "conf/nothere: No such file or directory"},
      {{Config("d.conf", "[autoexec]\n"), tmp / "conf/gone.conf"},
       tmp / "conf/gone.conf: No such file or directory"},
      {{tmp / "conf"}, tmp / "conf: Is a directory"},
      {{tmp / "fifo"}, tmp / "fifo: not a regular file"},  // refused, not waited on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    std::string error;
    EXPECT_EQ(Read(c.files, error), "failed");
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(EmulatorConfigTest, StartedOutsideEveryDriveDosStandsWhereTheConfigurationLeftIt) {
  auto machine = testsupport::StartDos(SetupFor(
      "[autoexec]\nmount c $/bbs\nmount d $/util\npath C:\\;D:\\\nc:\ncd sub\ncd \\nothere\n"
      "d:\ncd \\nothere\nc:\n"));
  EXPECT_EQ(machine->CurrentDrive(), 2);
  std::string directory;
  ASSERT_TRUE(machine->GetCurrentDirectory(0, directory));
  EXPECT_EQ(directory, "SUB");  // the cd to a folder that is not there changed nothing
  ASSERT_TRUE(machine->GetCurrentDirectory(4, directory));
  EXPECT_EQ(directory, "");
  EXPECT_EQ(machine->PathVariable(), "C:\\;D:\\");
  EXPECT_EQ(testsupport::Opened(*machine, "..\\ID"), "bbs");
  EXPECT_TRUE(machine->Notes().empty());
}

TEST_F(EmulatorConfigTest, DosDriveAndDosPathOverrideTheConfiguration) {
  const std::string text = "[autoexec]\nmount c $/bbs\nmount d $/bbs\npath C:\\BBS\nc:\n";
  dos::Setup setup = SetupFor(text);
  setup.driveRoots[2] = tmp / "util";
  setup.hostPath = tmp / "util";  // the host's PATH is not the emulator's
  auto overridden = testsupport::StartDos(setup);
  EXPECT_EQ(testsupport::Opened(*overridden, "C:\\ID"), "util");
  EXPECT_EQ(testsupport::Opened(*overridden, "D:\\ID"), "bbs");
  EXPECT_EQ(overridden->PathVariable(), "C:\\BBS");

  setup.dosPath = "D:\\";
  EXPECT_EQ(testsupport::StartDos(setup)->PathVariable(), "D:\\");
  // Without a PATH line DOS has an empty PATH, whatever the host's.
  setup = SetupFor("[autoexec]\nmount c $/bbs\nc:\n");
  setup.hostPath = tmp / "bbs";
  EXPECT_EQ(testsupport::StartDos(setup)->PathVariable(), "");
}

TEST_F(EmulatorConfigTest, TheHostDirectoryOnADriveWinsOverTheConfiguration) {
  dos::Setup setup = SetupFor("[autoexec]\nmount c $/bbs\nmount d $/util\nd:\n");
  setup.hostCwd = tmp / "bbs/SUB";
  auto machine = testsupport::StartDos(setup);
  EXPECT_EQ(machine->CurrentDrive(), 2);
  std::string directory;
  ASSERT_TRUE(machine->GetCurrentDirectory(0, directory));
  EXPECT_EQ(directory, "SUB");
}

TEST_F(EmulatorConfigTest, AnImageDriveIsLeftOutWithOneNote) {
  dos::Setup setup = SetupFor(
      "[autoexec]\nmount c $/bbs\nimgmount d $/cd.iso -t iso\nimgmount e $/disk.img\nc:\n");
  auto machine = testsupport::StartDos(setup);
  EXPECT_EQ(machine->Notes(),
            (std::vector<std::string>{
                "drive D: is mounted from a disk image, which cannot be read here; names on it "
                "are not found",
                "drive E: is mounted from a disk image, which cannot be read here; names on it "
                "are not found"}));
  EXPECT_FALSE(machine->DriveValid(3));
  EXPECT_EQ(testsupport::Opened(*machine, "D:\\ZOV.EXE"), "error 3");
  // Mapped with DOSDRIVE_D, the drive is ours again and nothing is said about it.
  setup.driveRoots[3] = tmp / "util";
  auto mapped = testsupport::StartDos(setup);
  EXPECT_EQ(mapped->Notes().size(), 1u);
  EXPECT_EQ(testsupport::Opened(*mapped, "D:\\ID"), "util");
}

TEST_F(EmulatorConfigTest, StartRefusesWithOneLine) {
  const struct {
    const char* text;
    std::string error;
  } cases[] = {
      {"[autoexec]\nmount c $/bbs\n",  // never leaves Z:
       "the current directory " + tmp / "outside" +
           " lies on no DOS drive and the emulator's configuration changes to none"},
      {"[autoexec]\nimgmount c $/c.img\nc:\n",
       "no DOS drive is mapped (set DOSDRIVE_C to a directory)"},
      {"[autoexec]\nmount c $/bbs\nmount d $/gone\nc:\n",
       tmp / "conf/dosbox.conf:3: mount D: " + tmp / "gone: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(dos::Dos::Start(SetupFor(c.text), error), nullptr);
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
