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
#include "tests/support/step_codes.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::MakeDirs;
using testsupport::TempDir;
using testsupport::WriteText;

// Host folders for the configurations to mount; $ in a configuration stands for the
// temporary directory, and the configuration itself lives in $/conf.
class EmulatorConfigTest : public ::testing::Test {
 protected:
  // Each ID file holds the name of its folder, so opening ID on a DOS drive tells which host
  // folder the drive letter reached. SUB is in capitals on the host while the configurations write
  // it as "sub". The file file.txt is there to be mounted by mistake.
  void SetUp() override {
    for (const char* folder : {"bbs/SUB", "util", "dos files", "home/cd", "conf/rel", "outside"}) {
      MakeDirs(tmp / folder);
    }
    WriteText(tmp / "bbs/ID", "bbs");
    WriteText(tmp / "util/ID", "util");
    WriteText(tmp / "file.txt", "not a folder");
  }
  // Returns the full path of the file written below conf. A second call with the same name
  // replaces the text, which the tables of cases rely on; files that are to be read together
  // therefore need different names.
  std::string Config(const std::string& name, std::string text) {
    for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at)) {
      text.replace(at, 1, tmp.path());
    }
    WriteText(tmp / ("conf/" + name), text);
    return tmp / ("conf/" + name);
  }
  // The configuration read, in one line: "C:bbs D:home/cd image:D path=... on:C cd:C\SUB".
  // Each note of a mount passed over follows as " note:...".
  std::string Read(const std::vector<std::string>& files, std::string& error,
                   dos::Variant variant = dos::Variant::Dosbox074) {
    dos::EmulatorConfig config;
    // A failed read gives the word "failed" as the result and puts the reason, file first, into
    // error. After a good read error is left as it was, so callers look at the returned summary
    // first.
    if (const failure::Status read =
            dos::ReadEmulatorConfig(files, tmp / "outside", tmp / "home", variant, config);
        !read) {
      error = read.fault().hostPath + ": " + read.fault().cause;
      return "failed";
    }
    std::string summary;
    for (size_t d = 0; d < 26; ++d) {
      const std::string letter(1, static_cast<char>('A' + d));
      std::string root = config.driveRoots[d];
      // Folders below the temporary directory are shortened, so that tmp/bbs reads "bbs" in the
      // expected text. A folder elsewhere, such as a real user's home, keeps its full path, and so
      // do the paths inside notes.
      if (root.rfind(tmp.path() + "/", 0) == 0) root = root.substr(tmp.path().size() + 1);
      if (!root.empty()) summary += letter + ":" + root + " ";
      if (config.imageDrives[d]) summary += "image:" + letter + " ";
    }
    // The emulator's own PATH, which no line changed, as "own".
    const dos::VariantRules& rules = dos::RulesOf(variant);
    // The emulator's own PATH depends on the variant: where there is a resource drive, its folder
    // follows after a semicolon. Comparing whole strings means that a configuration which sets
    // exactly this PATH itself also reads as "own".
    std::string own(rules.path);
    if (rules.resourceDrive) own += ";" + std::string(rules.resourcePath);
    summary += "path=" + (config.path == own ? "own" : config.path);
    if (config.currentDrive) summary += std::string(" on:") + char('A' + *config.currentDrive);
    // The changes are listed in the order they were read and with the argument as typed. Nothing
    // is resolved here: "cd\sub" and then "cd.." give "cd:C\sub cd:C..", and whether the folders
    // exist is settled only when a machine is started.
    for (const auto& change : config.directoryChanges) {
      summary += std::string(" cd:") + char('A' + change.drive) + change.directory;
    }
    for (const std::string& note : config.notes) summary += " note:" + note;
    return summary;
  }
  // Makes a setup with no drive mapped, whose host folder lies outside every folder the
  // configurations usually mount, so that drives and current directory come from the text alone.
  // The setup holds only the path of dosbox.conf and each call rewrites that file: start the
  // machine before calling this again with another text.
  dos::Setup SetupFor(const std::string& text) {
    dos::Setup setup = testsupport::DosSetup({}, tmp / "outside");
    setup.emulatorConfigs = {Config("dosbox.conf", text)};
    setup.home = tmp / "home";
    return setup;
  }

  // gtest builds a new fixture for each test, so the files one test writes are not seen by the
  // next. Within a test they stay, from case to case.
  TempDir tmp;
};

// Every case is read as 0.74, the default of Read. Take the redirection case: "path C:\A >nul"
// sets C:\A, "path >o:\P.TXT" is a bare path once the redirection is cut off and so changes
// nothing, B becomes C:\B, and the last line joins both to C:\A;C:\B.
TEST_F(EmulatorConfigTest, AutoexecLinesGiveDrivesPathAndCurrentDirectory) {
  const struct {
    const char* why;
    const char* text;
    // What Read must return, in its one-line form. Z: is never written as "on:Z": standing on the
    // emulator's own drive shows as no "on:" at all, which is why the case that returns to Z: ends
    // after its path.
    const char* read;
  } cases[] = {
      {"a plain mount", "[autoexec]\nmount c $/bbs\n", "C:bbs path=own"},
      {"only [autoexec] runs", "[sdl]\nmount c $/nowhere\n[dosbox]\nmount d $/bbs\n", "path=own"},
      {"section names in any case", "[AutoExec]\nmount c $/bbs\n", "C:bbs path=own"},
      {"upper case, a quoted folder with a blank", "[autoexec]\nMOUNT C \"$/dos files\"\n",
       "C:dos files path=own"},
      {"~ is the home folder; cdrom type and label change nothing",
       "[autoexec]\nmount d ~/cd -t cdrom -label BBSCD\n", "D:home/cd path=own"},
      {"a relative folder is taken from the configuration's folder", "[autoexec]\nmount c rel\n",
       "C:conf/rel path=own"},
      {"the drive with its colon; options before the folder",
       "[autoexec]\nmount c: -freesize 1024 -t dir $/bbs -ioctl\n", "C:bbs path=own"},
      {"a drive mounted already is refused", "[autoexec]\nmount c $/bbs\nmount c $/util\n",
       "C:bbs path=own"},
      {"unmounted, it can be mounted again",
       "[autoexec]\nmount c $/bbs\nmount -u c\nmount c $/util\n", "C:util path=own"},
      {"an overlay lies over the drive and is not read",
       "[autoexec]\nmount c $/bbs\nmount c $/util -t overlay\n", "C:bbs path=own"},
      {"Z: is the emulator's own", "[autoexec]\nmount z $/bbs\n", "path=own"},
      {"a disk image is a drive we cannot read", "[autoexec]\nimgmount d $/cd.iso -t iso\n",
       "image:D path=own"},
      {"an image for a drive already there is refused",
       "[autoexec]\nmount d $/bbs\nimgmount d $/cd.iso -t iso\n", "D:bbs path=own"},
      {"an image unmounted", "[autoexec]\nimgmount d $/cd.iso\nimgmount -u d\n", "path=own"},
      {"a boot disk makes no drive", "[autoexec]\nimgmount 2 $/hdd.img -t hdd -fs none\n",
       "path=own"},
      {"mount without folder only shows", "[autoexec]\nmount\nmount c\n", "path=own"},
      {"PATH as a command", "[autoexec]\npath C:\\BBS;C:\\UTIL\n", "path=C:\\BBS;C:\\UTIL"},
      {"PATH= and set with %PATH%", "[autoexec]\nPATH=C:\\BBS\nset path=%PATH%;D:\\UTIL\n",
       "path=C:\\BBS;D:\\UTIL"},
      {"%path% in any case, SET in capitals", "[autoexec]\nSET PATH=Z:\\\npath %path%;C:\\X\n",
       "path=Z:\\;C:\\X"},
      {"PATH alone shows it; PATH ; empties it", "[autoexec]\npath C:\\A\npath\n", "path=C:\\A"},
      {"PATH ; empties it", "[autoexec]\npath C:\\A\npath ;\n", "path="},
      {"set of another variable", "[autoexec]\nset pathext=C:\\X\nset temp=C:\\\n", "path=own"},
      {"every variable is expanded as in a batch file, one not set to nothing, %% to nothing",
       "[autoexec]\nset BBS=C:\\BBS\npath %bbs%;%NONE%X;C:\\100%%\n", "path=C:\\BBS;X;C:\\100"},
      {"a variable set to nothing is gone", "[autoexec]\nset U=C:\\U\nset u=\npath %U%;C:\\A\n",
       "path=;C:\\A"},
      {"a variable in a mount line", "[autoexec]\nset D=bbs\nmount c $/%d%\n", "C:bbs path=own"},
      {"a % that closes nothing stays", "[autoexec]\npath C:\\50%\n", "path=C:\\50%"},
      {"comments, echo and other commands are passed over",
       "[autoexec]\n# mount c $/nowhere\n; mount d $/nowhere\n@echo off\nrem mount e $/no\n"
       "echo mount f $/no\nkeyb gr\n",
       "path=own"},
      {"@, leading blanks and CRLF",
       "[autoexec]\r\n@mount c $/bbs\r\n   MOUNT d $/util\r\n\tpath C:\\BBS\r\n",
       "C:bbs D:util path=C:\\BBS"},
      {"a drive change, then cd", "[autoexec]\nmount c $/bbs\nc:\ncd \\sub\n",
       "C:bbs path=own on:C cd:C\\sub"},
      {"cd written together with its argument", "[autoexec]\nmount c $/bbs\nC:\ncd\\sub\ncd..\n",
       "C:bbs path=own on:C cd:C\\sub cd:C.."},
      {"a cd while still on Z: changes nothing", "[autoexec]\nmount c $/bbs\ncd \\sub\nc:\n",
       "C:bbs path=own on:C"},
      {"cd of another drive, by its letter",
       "[autoexec]\nmount c $/bbs\nmount d $/util\nc:\nchdir d:\\files\n",
       "C:bbs D:util path=own on:C cd:D\\files"},
      {"a drive that is not mounted cannot be selected", "[autoexec]\nmount c $/bbs\ne:\n",
       "C:bbs path=own"},
      {"back on Z:", "[autoexec]\nmount c $/bbs\nc:\nz:\n", "C:bbs path=own"},
      {"a redirection is no part of the command",
       "[autoexec]\npath C:\\A >nul\npath >o:\\P.TXT\nset B=C:\\B>>x <y\npath %PATH%;%B%\n",
       "path=C:\\A;C:\\B"},
      {"but stays within double quotes, and | ends the command",
       "[autoexec]\npath \"C:\\>A\" | more\n", "path=\"C:\\>A\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::string error;
    // The whole summary is compared, so a drive too many or a note nobody expected fails a case
    // just as a wrong PATH does. The error is printed because a failed read says no more than
    // "failed" in its result.
    EXPECT_EQ(Read({Config("dosbox.conf", c.text)}, error), c.read) << error;
  }
}

TEST_F(EmulatorConfigTest, SeveralFilesRunOneAfterTheOther) {
  const std::string first = Config("first.conf", "[autoexec]\nmount c $/bbs\npath C:\\BBS\n");
  const std::string second =
      Config("second.conf", "[sdl]\nfullscreen=false\n[autoexec]\nc:\npath %PATH%;C:\\UTIL\n");
  std::string error;
  // The second file goes on from the state the first left: "c:" works because C: is mounted by
  // then, and %PATH% is C:\BBS, to which C:\UTIL is added. The empty name between them is passed
  // over without a fault.
  EXPECT_EQ(Read({first, "", second}, error), "C:bbs path=C:\\BBS;C:\\UTIL on:C");
  // A relative file name is taken from the base folder (the host's current directory), and
  // a relative folder in it from the folder of that file.
  WriteText(tmp / "outside/local.conf", "[autoexec]\nmount d ../util\n");
  // The folder is joined to that of its file and not tidied up, so the "../" stays in the drive's
  // root.
  EXPECT_EQ(Read({"local.conf"}, error), "D:outside/../util path=own");
}

// ~name is that user's home folder, as the emulator takes it; the user running the tests is
// the one whose home folder is known for certain.
TEST_F(EmulatorConfigTest, TildeAndANameIsThatUsersHome) {
  const passwd* me = getpwuid(getuid());
  ASSERT_NE(me, nullptr);
  // The strings are copied at once, as getpwuid may hand out storage that a later lookup of a user
  // overwrites, and reading a configuration with ~name needs such a lookup.
  const std::string name = me->pw_name, home = me->pw_dir;
  std::string error;
  // Both ways of writing it are mounted, and the slash after the name stays in the root of D:. The
  // user's home folder must exist on the host, or the mounts would be passed over with notes
  // instead.
  EXPECT_EQ(
      Read({Config("user.conf", "[autoexec]\nmount c ~" + name + "\nmount d ~" + name + "/\n")},
           error),
      "C:" + home + " D:" + home + "/ path=own")
      << error;
  // An unknown user is no home folder, and nothing is mounted.
  EXPECT_EQ(
      Read({Config("nobody.conf", "[autoexec]\nmount c ~no-such-user-zq\n")}, error),
      "path=own note:" + tmp / "conf/nobody.conf" +
          ":2: mount C: ~no-such-user-zq: no such user; the emulator mounts no drive C: there");
  // Staging takes ~name as a folder's name, which is not there.
  EXPECT_EQ(Read({Config("user.conf", "[autoexec]\nmount c ~" + name + "\n")}, error,
                 dos::Variant::Staging),
            "path=own note:" + tmp / "conf/user.conf" + ":2: mount C: " + tmp / "conf/~" + name +
                ": No such file or directory; the emulator mounts no drive C: there");
}

TEST_F(EmulatorConfigTest, FaultsNameTheFileAndTheLine) {
  // Opening a FIFO for reading waits until someone writes to it, and here nobody does. If the
  // reader opened it without looking at its type first, the test would hang rather than fail.
  ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0644), 0);
  // A configuration file that cannot be read fails the whole read, unlike a folder that cannot be
  // mounted, which leaves only a note. In the first case a good file comes before the missing one
  // and does not save it.
  const struct {
    std::vector<std::string> files;
    std::string error;
  } cases[] = {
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

// A folder to mount that is not there is passed over as the emulator passes it over: it says
// so and goes on without the drive. The note names the file and the line.
TEST_F(EmulatorConfigTest, AMissingFolderIsPassedOverWithANote) {
  const struct {
    std::string text;
    std::string read;
  } cases[] = {
      {"[autoexec]\n\nmount c $/missing\nmount d $/bbs\n",
       "D:bbs path=own note:" + tmp / "conf/a.conf:3: mount C: " + tmp.path() +
           "/missing: No such file or directory; the emulator mounts no drive C: there"},
      {"[autoexec]\r\nmount d \"$/file.txt\"\r\n",
       "path=own note:" + tmp / "conf/a.conf:2: mount D: " + tmp.path() +
           "/file.txt: Not a directory; the emulator mounts no drive D: there"},
      {"[autoexec]\nmount c ~/nothing\n",  // said as the folder it looked for
       "path=own note:" + tmp / "conf/a.conf:2: mount C: " + tmp.path() +
           "/home/nothing: No such file or directory; the emulator mounts no drive C: there"},
      // The drive is free for a later mount.
      {"[autoexec]\nmount c nothere\nmount c $/util\n",
       "C:util path=own note:" + tmp / "conf/a.conf:2: mount C: " + tmp.path() +
           "/conf/nothere: No such file or directory; the emulator mounts no drive C: there"},
      // MOUNT splits its words at blanks only: a tab leaves no drive letter, or a folder
      // that is not there.
      {"[autoexec]\nmount d\t$/util\nmount\tc\t$/util\n",
       "path=own note:" + tmp / "conf/a.conf:2: mount d\t" + tmp.path() +
           "/util: a tab between its words, which the emulator takes as part of a word; the "
           "emulator mounts no drive there note:" +
           tmp / "conf/a.conf:3: mount \tc\t" + tmp.path() +
           "/util: a tab between its words, which the emulator takes as part of a word; the "
           "emulator mounts no drive there"},
      {"[autoexec]\nmount f $/bbs\t-t dir\n",
       "path=own note:" + tmp / "conf/a.conf:2: mount F: " + tmp.path() +
           "/bbs\t-t: No such file or directory; the emulator mounts no drive F: there"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    // Notes follow the path in the order of their lines, so the comparison also checks that each
    // refused mount is told once and that the drives after it are still mounted.
    EXPECT_EQ(Read({Config("a.conf", c.text)}, error), c.read) << error;
  }
}

// What the three emulators read differently, each row measured on the emulator itself.
TEST_F(EmulatorConfigTest, EachVariantReadsAsItsEmulator) {
  using dos::Variant;
  // Mostly the same few lines read by different emulators, so a rule changed for one variant shows
  // up against its neighbour. In the [config] case the section stands last in the file but runs
  // first: PATH becomes Z:\;Z:\BIN, and only then does [autoexec] expand %PATH% and add C:\X.
  // Where 0.74 ignores "mount c -u", C: is still taken, the second mount is refused and bbs stays.
  const struct {
    const char* why;
    Variant variant;
    const char* text;
    const char* read;
  } cases[] = {
      {"%% is nothing in 0.74", Variant::Dosbox074, "[autoexec]\npath c:\\100%%\n", "path=c:\\100"},
      {"and in staging", Variant::Staging, "[autoexec]\npath c:\\100%%\n", "path=c:\\100"},
      {"%% is % in DOSBox-X", Variant::X, "[autoexec]\npath c:\\100%%\n", "path=c:\\100%"},
      {"a section 0.74 does not know goes on with [autoexec]", Variant::Dosbox074,
       "[autoexec]\n[mysection]\nmount c $/bbs\n", "C:bbs path=own"},
      {"one it knows ends it", Variant::Dosbox074, "[autoexec]\n[dos]\nmount c $/bbs\n",
       "path=own"},
      {"staging knows more sections", Variant::Staging,
       "[autoexec]\n[mouse]\nmount c $/bbs\n[mysection]\nmount d $/bbs\n", "path=own"},
      {"0.74 does not know staging's", Variant::Dosbox074, "[autoexec]\n[mouse]\nmount c $/bbs\n",
       "C:bbs path=own"},
      {"DOSBox-X ends [autoexec] at any section", Variant::X,
       "[autoexec]\n[mysection]\nmount c $/bbs\n", "path=own"},
      {"mount c -u unmounts in DOSBox-X", Variant::X,
       "[autoexec]\nmount c $/bbs\nmount c -u\nmount c $/util\n", "C:util path=own"},
      {"but not in 0.74", Variant::Dosbox074,
       "[autoexec]\nmount c $/bbs\nmount c -u\nmount c $/util\n", "C:bbs path=own"},
      {"a line that begins with % is a comment in 0.74", Variant::Dosbox074,
       "[autoexec]\nset M=mount\n%M% c $/bbs\n", "path=own"},
      {"but runs in DOSBox-X", Variant::X, "[autoexec]\nset M=mount\n%M% c $/bbs\n",
       "C:bbs path=own"},
      {"DOSBox-X's [config] sets PATH before [autoexec]", Variant::X,
       "[autoexec]\npath %PATH%;C:\\X\n[config]\nset path = Z:\\;Z:\\BIN\n",
       "path=Z:\\;Z:\\BIN;C:\\X"},
      {"0.74 has no [config] of the kind", Variant::Dosbox074,
       "[config]\nset path = Z:\\;Z:\\BIN\n", "path=own"},
      {"-u with its drive after it unmounts in all", Variant::Staging,
       "[autoexec]\nmount c $/bbs\nmount -u c\nmount c $/util\n", "C:util path=own"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::string error;
    // The variant goes to Read as well, since "own" stands for a different PATH in each emulator.
    EXPECT_EQ(Read({Config("v.conf", c.text)}, error, c.variant), c.read) << error;
  }
}

// Staging joins the [autoexec] sections of its files, or with autoexec_section = overwrite
// (the last that sets it counts) runs only the last file's.
TEST_F(EmulatorConfigTest, StagingJoinsOrOverwritesItsAutoexecSections) {
  const std::string first = Config("primary.conf", "[autoexec]\nmount c $/bbs\n");
  const std::string overwrite = Config("over.conf",
                                       "[dosbox]\nautoexec_section = overwrite\n"
                                       "[autoexec]\nmount d $/util\n");
  const std::string join = Config("join.conf", "[dosbox]\nautoexec_section=join\n");
  // This file sets overwrite but has no [autoexec], to tell apart the last file of the list and
  // the last file that has lines to run.
  const std::string settingOnly =
      Config("setting.conf", "[dosbox]\nautoexec_section = overwrite\n");
  std::string error;
  EXPECT_EQ(Read({first, overwrite}, error, dos::Variant::Staging), "D:util path=own");
  // The last setting wins: join.conf puts back what over.conf set, and having no [autoexec] itself
  // it adds nothing, so both mounts run.
  EXPECT_EQ(Read({first, overwrite, join}, error, dos::Variant::Staging), "C:bbs D:util path=own");
  // The last file with an [autoexec] of its own, not the last file.
  EXPECT_EQ(Read({first, settingOnly}, error, dos::Variant::Staging), "C:bbs path=own");
  // 0.74 knows no such setting.
  EXPECT_EQ(Read({first, overwrite}, error, dos::Variant::Dosbox074), "C:bbs D:util path=own");
}

// A line that doubles a variable again and again stops at the interpreter's line of 4095
// bytes, and the variables at DOS's environment of 32 KiB: memory stays flat.
TEST_F(EmulatorConfigTest, ExpansionStaysWithinTheCommandLine) {
  // A starts with 10 bytes and doubles on each line: eight doublings give 2560, and the ninth
  // would give 5120, more than a line holds. With "set A=" taking 6 bytes, A stops at 4089.
  // Without the limit, 64 doublings would ask for 10 times 2 to the power of 64 bytes.
  std::string text = "[autoexec]\nset A=0123456789\n";
  for (int i = 0; i < 64; ++i) text += "set A=%A%%A%\n";
  text += "path %A%%A%\n";
  // These ask for 64 values of about 4 KiB each, some 256 KiB, far over the environment's limit.
  // They come after the path line, so PATH is already set, and the read must still end well.
  for (int i = 0; i < 64; ++i) text += "set B" + std::to_string(i) + "=%A%\n";
  std::string error;
  const std::string read = Read({Config("grow.conf", text)}, error);
  ASSERT_EQ(read.rfind("path=", 0), 0u) << error;
  const std::string path = read.substr(5);
  // Two copies of A would be 8178 bytes, so the line is cut at 4095 and PATH gets what remains
  // after the 5 bytes of "path ".
  EXPECT_EQ(path.size(), 4095u - 5);  // "path " and the rest of the line
  // Only digits may be left: a % or an A would mean that the cut left a variable's name
  // unexpanded.
  EXPECT_EQ(path.find_first_not_of("0123456789"), std::string::npos);
}

TEST_F(EmulatorConfigTest, StartedOutsideEveryDriveDosStandsWhereTheConfigurationLeftIt) {
  auto machine = testsupport::StartDos(SetupFor(
      "[autoexec]\nmount c $/bbs\nmount d $/util\npath C:\\;D:\\\nc:\ncd sub\ncd \\nothere\n"
      "d:\ncd \\nothere\nc:\n"));
  // Drives are counted from A: as 0, so 2 is C: and 3 is D:. The configuration goes to D: in
  // between, and its last line brings DOS back to C:.
  EXPECT_EQ(machine->CurrentDrive(), 2);
  std::string directory;
  ASSERT_EQ(testsupport::CodeInto(machine->CurrentDirectoryOf(machine->CurrentDrive()), directory),
            0);
  // CodeInto gives 0 when the call went well and then directory holds the answer. The name comes
  // back as the host folder has it, in capitals, though the configuration typed "sub".
  EXPECT_EQ(directory, "SUB");  // the cd to a folder that is not there changed nothing
  ASSERT_EQ(testsupport::CodeInto(machine->CurrentDirectoryOf(3), directory), 0);
  EXPECT_EQ(directory, "");
  EXPECT_EQ(machine->PathVariable(), "C:\\;D:\\");
  // From C:\SUB the name ..\ID leads to the ID of bbs, which shows that the directory taken from
  // the configuration is the one relative names start from. The two failed cd lines leave no note,
  // unlike a failed mount.
  EXPECT_EQ(testsupport::Opened(*machine, "..\\ID"), "bbs");
  EXPECT_TRUE(machine->Notes().empty());
}

TEST_F(EmulatorConfigTest, DosDriveAndDosPathOverrideTheConfiguration) {
  const std::string text = "[autoexec]\nmount c $/bbs\nmount d $/bbs\npath C:\\BBS\nc:\n";
  dos::Setup setup = SetupFor(text);
  // Only C: is replaced: D: keeps its folder from the configuration, and so do PATH and the change
  // to C:. The two mounts name the same folder, so that the differing ID files can come only from
  // the override.
  setup.driveRoots[2] = tmp / "util";
  setup.hostPath = tmp / "util";  // the host's PATH is not the emulator's
  auto overridden = testsupport::StartDos(setup);
  EXPECT_EQ(testsupport::Opened(*overridden, "C:\\ID"), "util");
  EXPECT_EQ(testsupport::Opened(*overridden, "D:\\ID"), "bbs");
  EXPECT_EQ(overridden->PathVariable(), "C:\\BBS");

  // DOSPATH replaces the PATH line as a whole; C:\BBS is not kept in front of it.
  setup.dosPath = "D:\\";
  EXPECT_EQ(testsupport::StartDos(setup)->PathVariable(), "D:\\");
  // Without a PATH line DOS has the emulator's own PATH, whatever the host's.
  setup = SetupFor("[autoexec]\nmount c $/bbs\nc:\n");
  setup.hostPath = tmp / "bbs";
  EXPECT_EQ(testsupport::StartDos(setup)->PathVariable(), "Z:\\");
}

TEST_F(EmulatorConfigTest, TheHostDirectoryOnADriveWinsOverTheConfiguration) {
  dos::Setup setup = SetupFor("[autoexec]\nmount c $/bbs\nmount d $/util\nd:\n");
  // The host folder lies below the one mounted as C:, so DOS stands in C:\SUB although the last
  // line of the configuration changed to D:.
  setup.hostCwd = tmp / "bbs/SUB";
  auto machine = testsupport::StartDos(setup);
  EXPECT_EQ(machine->CurrentDrive(), 2);
  std::string directory;
  ASSERT_EQ(testsupport::CodeInto(machine->CurrentDirectoryOf(machine->CurrentDrive()), directory),
            0);
  EXPECT_EQ(directory, "SUB");
}

// An image the emulator cannot mount leaves the drive out, with one note of the line and why.
TEST_F(EmulatorConfigTest, AnImageDriveThatCannotBeMountedIsLeftOutWithOneNote) {
  // C: is mounted and made current, so the machine can start; the two images do not exist on the
  // host.
  dos::Setup setup = SetupFor(
      "[autoexec]\nmount c $/bbs\nimgmount d $/cd.iso -t iso\nimgmount e $/disk.img\nc:\n");
  auto machine = testsupport::StartDos(setup);
  const std::string conf = tmp / "conf/dosbox.conf";
  EXPECT_EQ(machine->Notes(),
            (std::vector<std::string>{
                conf + ":3: imgmount D: " + tmp / "cd.iso" +
                    ": No such file or directory; the emulator mounts no drive D: there",
                conf + ":4: imgmount E: " + tmp / "disk.img" +
                    ": No such file or directory; the emulator mounts no drive E: there"}));
  // The drive is missing altogether and not merely empty: asking for its directory fails, and
  // opening a file on it gives DOS error 3, path not found.
  EXPECT_FALSE(machine->CurrentDirectoryOf(3).ok());
  EXPECT_EQ(testsupport::Opened(*machine, "D:\\ZOV.EXE"), "error 3");
  // Mapped with DOSDRIVE_D, the drive is ours again and nothing is said about it.
  setup.driveRoots[3] = tmp / "util";
  // The one note left is that of E:, which nothing maps.
  auto mapped = testsupport::StartDos(setup);
  EXPECT_EQ(mapped->Notes().size(), 1u);
  EXPECT_EQ(testsupport::Opened(*mapped, "D:\\ID"), "util");
}

// Started without DOSBOX_CONF and DOSDRIVE_x, the machine reads what the emulator reads
// without -conf from the folder it is started in. $/bbs is that folder, $/home the home.
TEST_F(EmulatorConfigTest, TheConfigurationIsFoundWhereTheEmulatorLooks) {
  // The cases put this text into the file that must be picked, and other mounting files get
  // bbs/SUB instead, so the folder behind C: tells which file was read. A result of "bbs" means
  // that no file was used and the start folder became C:.
  const std::string mountUtil = "[autoexec]\nmount c $/util\nc:\n";
  // Without a variant the machine takes the one of the file it finds, by its place or its header
  // line; a file that mounts nothing is passed by, and the next one counts. With a variant named,
  // only that emulator's files count, even if no drive C: comes of it. Versions go by number:
  // 0.83.25 is newer than 0.83.9, although it sorts before it as text.
  const struct {
    const char* why;
    std::vector<std::pair<std::string, std::string>> files;  // below $, and their text
    const char* variant;                                     // DOSBOX_VARIANT, or null
    std::string root;                                        // of C:, below $
    std::string told;                                        // the variant as the machine tells it
  } cases[] = {
      {"nothing found: C: is the folder", {}, nullptr, "bbs", "0.74"},
      {"./dosbox.conf", {{"bbs/dosbox.conf", mountUtil}}, nullptr, "util", "0.74"},
      {"0.74's own file, the newest version",
       {{"home/.dosbox/dosbox-0.74-2.conf", "[autoexec]\nmount c $/bbs/SUB\nc:\n"},
        {"home/.dosbox/dosbox-0.74-3.conf", mountUtil}},
       nullptr,
       "util",
       "0.74"},
      {"one that mounts nothing is passed over",
       {{"home/.dosbox/dosbox-0.74-3.conf", "[autoexec]\n# nothing\n"}},
       nullptr,
       "bbs",
       "0.74"},
      {"staging's primary tells its variant",
       {{"home/.config/dosbox/dosbox-staging.conf", mountUtil}},
       nullptr,
       "util",
       "staging"},
      {"a header tells the variant",
       {{"bbs/dosbox.conf",
         "# This is the configuration file for DOSBox-X 2026.08.02. (x)\n" + mountUtil}},
       nullptr,
       "util",
       "x"},
      {"DOSBox-X's folder",
       {{"home/.config/dosbox-x/dosbox-x-2026.08.02.conf", mountUtil}},
       nullptr,
       "util",
       "x"},
      {"DOSBOX_VARIANT picks among them",
       {{"bbs/dosbox.conf", "[autoexec]\nmount c $/bbs/SUB\nc:\n"},
        {"bbs/dosbox-x.conf", mountUtil}},
       "x",
       "util",
       "x"},
      {"staging's primary comes first, ./dosbox.conf on top",
       {{"home/.config/dosbox/dosbox-staging.conf", "[autoexec]\nmount d $/bbs\n"},
        {"bbs/dosbox.conf", mountUtil}},
       "staging",
       "util",
       "staging"},
      {"unnamed, staging's primary that mounts nothing gives way to 0.74's file",
       {{"home/.config/dosbox/dosbox-staging.conf", "[autoexec]\n"},
        {"home/.dosbox/dosbox-0.74-3.conf", mountUtil}},
       nullptr,
       "util",
       "0.74"},
      {"named, staging reads its own that mounts nothing: no drive C:",
       {{"home/.config/dosbox/dosbox-staging.conf", "[autoexec]\n"},
        {"home/.dosbox/dosbox-0.74-3.conf", mountUtil}},
       "staging",
       "",
       "staging"},
      {"named, with no file of its own it has none either",
       {{"home/.dosbox/dosbox-0.74-3.conf", mountUtil}},
       "x",
       "",
       "x"},
      {"0.74 itself wrote dosbox-0.74.conf, older than -2",
       {{"home/.dosbox/dosbox-0.74.conf", "[autoexec]\nmount c $/bbs/SUB\nc:\n"},
        {"home/.dosbox/dosbox-0.74-2.conf", mountUtil}},
       "0.74",
       "util",
       "0.74"},
      {"and is read when it is the only one",
       {{"home/.dosbox/dosbox-0.74.conf", mountUtil}},
       "0.74",
       "util",
       "0.74"},
      {"DOSBox-X's dosbox-x.conf before its versioned file",
       {{"home/.config/dosbox-x/dosbox-x.conf", mountUtil},
        {"home/.config/dosbox-x/dosbox-x-2026.08.02.conf", "[autoexec]\nmount c $/bbs/SUB\nc:\n"}},
       "x",
       "util",
       "x"},
      {"versions compared as numbers",
       {{"home/.config/dosbox-x/dosbox-x-0.83.9.conf", "[autoexec]\nmount c $/bbs/SUB\nc:\n"},
        {"home/.config/dosbox-x/dosbox-x-0.83.25.conf", mountUtil}},
       nullptr,
       "util",
       "x"},
      {"a byte-order mark before the first line that tells",
       {{"bbs/dosbox.conf",
         "\xEF\xBB\xBF# This is the configuration file for DOSBox Staging (0.82.2).\n" +
             mountUtil}},
       nullptr,
       "util",
       "staging"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case gets a folder of its own instead of the fixture's, because the search would find
    // the files an earlier case left behind.
    TempDir world;
    MakeDirs(world / "bbs/SUB");
    MakeDirs(world / "util");
    for (const auto& [name, body] : c.files) {
      std::string text = body;
      for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at)) {
        text.replace(at, 1, world.path());
      }
      WriteText(world / name, text);
    }
    dos::Setup setup = testsupport::DosSetup({}, world / "bbs");
    setup.home = world / "home";
    setup.searchConfig = true;
    if (c.variant) setup.variantName = c.variant;
    // The cases with an empty root end without a drive C:, which a start that needs a drive would
    // refuse.
    setup.needsDrive = false;
    auto machine = testsupport::StartDos(setup);
    const dos::DosWorld seen = machine->World();
    // Drive 2 is C:. An empty root stands for a drive that is not mapped.
    EXPECT_EQ(seen.driveRoots[2], c.root.empty() ? "" : world / c.root);
    EXPECT_EQ(seen.variant, c.told);
  }
}

TEST_F(EmulatorConfigTest, AVariantNotKnownIsRefused) {
  // The configuration itself is good and mounts C:, so the name of the variant is the only reason
  // to refuse. Start is called directly because the fault is what the test wants to see.
  dos::Setup setup = SetupFor("[autoexec]\nmount c $/bbs\nc:\n");
  setup.variantName = "0.75";
  const auto started = dos::Dos::Start(setup);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.fault().cause,
            "DOSBOX_VARIANT: \"0.75\" is no emulator known here (0.74, staging or x)");
}

TEST_F(EmulatorConfigTest, StartRefusesWithOneLine) {
  // In both cases C: is the only drive asked for and it cannot be mounted, so nothing is left to
  // start with. The "c:" line then has no drive to go to and adds no note of its own.
  const struct {
    const char* text;
    std::string note;  // what the configuration passed over, said before the refusal
  } cases[] = {
      {"[autoexec]\nimgmount c $/c.img\nc:\n",
       tmp / "conf/dosbox.conf" + ":2: imgmount C: " + tmp / "c.img" +
           ": No such file or directory; the emulator mounts no drive C: there"},
      {"[autoexec]\nmount c $/gone\nc:\n",
       tmp / "conf/dosbox.conf" + ":2: mount C: " + tmp / "gone" +
           ": No such file or directory; the emulator mounts no drive C: there"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto started = dos::Dos::Start(SetupFor(c.text));
    ASSERT_FALSE(started);
    // The fault is the same whatever kept the drive away; the reason is in the notes, which can be
    // read only from a machine that did start.
    EXPECT_EQ(started.fault().kind, failure::Kind::NotMounted);
    EXPECT_EQ(started.fault().cause, "no DOS drive is mapped (set DOSDRIVE_C to a directory)");
    // What there is can still be shown, with the note that says why.
    dos::Setup shown = SetupFor(c.text);
    // With needsDrive off the same configuration starts and DOS stands on the emulator's own
    // drive. That drive has no host folder, so all 26 roots are empty; it is marked in ownDrives
    // instead.
    shown.needsDrive = false;
    const auto machine = testsupport::StartDos(shown);
    EXPECT_EQ(machine->CurrentDrive(), dos::EmulatorDrive);
    EXPECT_EQ(machine->World().driveRoots, (std::array<std::string, 26>{}));
    EXPECT_EQ(machine->Notes(), std::vector<std::string>{c.note});
  }
}

// Z: is the emulator's own drive: DOS stands on it unless the autoexec changes drive, and its
// root is there with nothing of ours in it.
TEST_F(EmulatorConfigTest, DosStaysOnTheEmulatorsOwnDrive) {
  // C: is mounted but no line changes to it, and mounting a drive does not make it the current
  // one.
  auto machine = testsupport::StartDos(SetupFor("[autoexec]\nmount c $/bbs\n"));
  EXPECT_EQ(machine->CurrentDrive(), dos::EmulatorDrive);
  const auto directory = machine->CurrentDirectoryOf(machine->CurrentDrive());
  ASSERT_TRUE(directory.ok());
  EXPECT_EQ(*directory, "");
  EXPECT_EQ(machine->PathVariable(), "Z:\\");
  EXPECT_TRUE(machine->CurrentDirectoryOf(dos::EmulatorDrive).ok());
  EXPECT_FALSE(machine->CurrentDirectoryOf(24).ok());  // 0.74 has no drive of its own but Z:
  const auto root = machine->GetAttributes("Z:\\");
  ASSERT_TRUE(root.ok());
  EXPECT_EQ(*root, dos::AttrDirectory);
  // A bare name is looked up on Z:, the current drive. A missing file in a folder that exists
  // gives "file not found", while a missing folder on the way gives "path not found"; programs can
  // tell the two apart, so the codes must differ. C:\ID is found from here because it names its
  // drive.
  const struct {
    const char* name;
    uint16_t error;  // 0: found
  } lookups[] = {{"ZOV.EXE", dos::ErrFileNotFound},
                 {"Z:\\COMMAND.COM", dos::ErrFileNotFound},
                 {"Z:\\BBS\\ZOV.EXE", dos::ErrPathNotFound},
                 {"C:\\ID", 0}};
  for (const auto& lookup : lookups) {
    SCOPED_TRACE(lookup.name);
    const auto attributes = machine->GetAttributes(lookup.name);
    EXPECT_EQ(attributes.ok() ? 0 : attributes.fault().dosCode, lookup.error);
  }
  const auto listed = machine->ListFolder("Z:\\");
  // Listing the root works and gives nothing, which is not the same as a failure to list it.
  ASSERT_TRUE(listed.ok());
  EXPECT_TRUE(listed->empty());
  EXPECT_FALSE(machine->ChangeDirectory("Z:\\SYSTEM").ok());
  EXPECT_TRUE(machine->World().ownDrives[dos::EmulatorDrive]);
  // Staging's resources are its own Y:, unless its automount is off.
  dos::Setup staging = SetupFor("[autoexec]\nmount c $/bbs\n");
  staging.variantName = "staging";
  // Drive 24 is Y:. The same question is asked of 0.74 above and must fail there, so the drive has
  // to follow the variant and not the configuration's mounts.
  EXPECT_TRUE(testsupport::StartDos(staging)->CurrentDirectoryOf(24).ok());
  staging = SetupFor("[dosbox]\nautomount=false\n[autoexec]\nmount c $/bbs\n");
  staging.variantName = "staging";
  EXPECT_FALSE(testsupport::StartDos(staging)->CurrentDirectoryOf(24).ok());
}

}  // namespace
