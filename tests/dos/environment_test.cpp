// The DOS side's PATH, the program's own DOS name, and the setup read from the environment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/support/dos_machine.h"
#include "tests/support/step_codes.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::MakeDirs;
using testsupport::TempDir;
using testsupport::WriteText;

// Starts DOS machines over a temporary host tree and checks how the host's PATH and the program's
// own path turn into DOS names, then how a dos::Setup is read from the environment. The DosPath
// tests share one tree layout, made anew for each test, and a helper that varies three fields of
// the setup. The FromEnvironment tests change the real variables of the process through a guard
// object, which must make its changes before the setup is read and puts the old values back when
// the test ends.
class DosPath : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeDirs(tmp / "c/bin");
    MakeDirs(tmp / "c/Tools/Sub");
    MakeDirs(tmp / "c/Caf\xC3\xA9");
    MakeDirs(tmp / "c/a;b");
    MakeDirs(tmp / "c/\xE6\x97\xA5");
    MakeDirs(tmp / "elsewhere");
    // The same file name on and off the drives, so that only its place decides whether it gets a
    // DOS name.
    WriteText(tmp / "c/bin/zovcfg", "program");
    WriteText(tmp / "elsewhere/zovcfg", "program");
  }
  std::unique_ptr<dos::Dos> Machine(const std::string& hostPath,
                                    std::optional<std::string> dosPath = std::nullopt,
                                    const std::string& program = "") {
    // D's root lies inside C's, so a host path below Tools fits both drives and shows which one is
    // picked.
    dos::Setup setup = testsupport::DosSetup({{'C', tmp / "c"}, {'D', tmp / "c/Tools"}}, tmp / "c");
    setup.hostPath = hostPath;
    setup.dosPath = dosPath;
    setup.programHostPath = program;
    return testsupport::StartDos(setup);
  }
  TempDir tmp;
};

TEST_F(DosPath, HostPathEntriesOnDrivesBecomeDosNames) {
  const std::string c = tmp / "c";
  const struct {
    std::string hostPath;
    std::string dosPath;
  } cases[] = {
      {c + "/bin", "C:\\BIN"},
      {"/usr/bin:" + c + "/bin:" + tmp / "elsewhere", "C:\\BIN"},  // off the drives: left out
      // 0.74 shows Café in its UTF-8 bytes, which its DOS refuses in a name.
      {c + "/bin/:" + c + "::" + c + "/Caf\xC3\xA9", "C:\\BIN;C:\\"},
      {c + "/Tools/Sub:" + c + "/Tools", "D:\\SUB;D:\\"},  // the longest root wins
      {"bin:./Tools/../bin", "C:\\BIN;C:\\BIN"},           // relative to the host directory
      {c + "/missing:" + c + "/\xE6\x97\xA5", ""},         // nothing DOS can reach or write
      {c + "/a;b", ""},  // DOS sees A;B, but cannot open a name with ';'; nor can the PATH hold it
      {"", ""},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.hostPath);
    auto machine = Machine(cs.hostPath);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->PathVariable(), cs.dosPath);
  }
}

TEST_F(DosPath, DosPathIsTakenVerbatim) {
  for (const std::string dosPath : {"", "C:\\X;;q:/y ;", "not;checked\\at all"}) {
    SCOPED_TRACE(dosPath);
    // The host PATH would give C:\BIN, so an empty DOS path mistaken for an absent one would show
    // here.
    auto machine = Machine(tmp / "c/bin", dosPath);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->PathVariable(), dosPath);
  }
}

TEST_F(DosPath, ProgramPathIsTheDosNameOfTheExecutable) {
  // No DOS name is nullopt, not an empty string: for a program off the drives, one that does not
  // exist and an empty path.
  const struct {
    std::string program;
    std::optional<std::string> dosName;
  } cases[] = {
      {tmp / "c/bin/zovcfg", "C:\\BIN\\ZOVCFG"},
      {tmp / "c/Tools/../bin/zovcfg", "C:\\BIN\\ZOVCFG"},
      {tmp / "elsewhere/zovcfg", std::nullopt},
      {tmp / "c/bin/gone", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    auto machine = Machine("", std::nullopt, c.program);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->ProgramPath(), c.dosName);
  }
}

// Sets or clears environment variables for one test and puts them back afterwards.
class Environment {
 public:
  void Set(const std::string& name, const char* value) {
    // Only the first call for a name saves; a second one, as for DOSBOX_CONF below, would
    // otherwise save the test's own value.
    if (!saved_.count(name)) {
      // Copied into saved_ before the change, as setenv and unsetenv may invalidate what getenv
      // returned.
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  // Drives mapped in the shell that runs the tests would otherwise reach the setup.
  void ClearDrives() {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      Set(std::string("DOSDRIVE_") + letter, nullptr);
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  // nullopt stands for a variable that was not set, which the destructor must unset rather than
  // set to empty.
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(FromEnvironment, ReadsDrivesPathsAndTheProgram) {
  TempDir tmp;
  Environment env;
  env.ClearDrives();
  env.Set("DOSDRIVE_D", tmp.path().c_str());
  env.Set("DOSDRIVE_E", "");  // empty maps nothing
  env.Set("DOSPATH", "");
  env.Set("DOSBOX_CONF", nullptr);
  env.Set("PATH", "/x:/y");
  const dos::Setup setup = dos::Setup::FromEnvironment();
  for (size_t d = 0; d < 26; ++d) {
    EXPECT_EQ(setup.driveRoots[d], d == 3 ? tmp.path() : "") << char('A' + d);
  }
  ASSERT_TRUE(setup.dosPath.has_value());  // set, though empty
  EXPECT_EQ(*setup.dosPath, "");
  EXPECT_EQ(setup.hostPath, "/x:/y");
  EXPECT_EQ(setup.hostCwd, std::filesystem::current_path().string());
  // Ties the test to the name of its executable: renaming the dos_tests binary breaks this line.
  EXPECT_EQ(std::filesystem::path(setup.programHostPath).filename(), "dos_tests");
  EXPECT_TRUE(std::filesystem::exists(setup.programHostPath));
}

TEST(FromEnvironment, WithoutDrivesTheHostDirectoryIsC) {
  Environment env;
  env.ClearDrives();
  env.Set("DOSPATH", nullptr);
  env.Set("DOSBOX_CONF", nullptr);
  // No configuration of the emulator's own where it would look for one.
  TempDir home;
  env.Set("HOME", home.path().c_str());
  env.Set("XDG_CONFIG_HOME", nullptr);
  const dos::Setup setup = dos::Setup::FromEnvironment();
  EXPECT_TRUE(setup.searchConfig);
  EXPECT_FALSE(setup.dosPath.has_value());
  auto machine = testsupport::StartDos(setup);
  EXPECT_TRUE(machine->CurrentDirectoryOf(2).ok());
  EXPECT_EQ(machine->World().driveRoots[2], std::filesystem::canonical(setup.hostCwd).string());
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->CurrentDrive(), 2);
  // Differs from the expected result, so the empty path of a root directory must have been written
  // by the call.
  std::string path = "unset";
  EXPECT_EQ(testsupport::CodeInto(machine->CurrentDirectoryOf(machine->CurrentDrive()), path), 0);
  EXPECT_EQ(path, "");
}

TEST(FromEnvironment, AnEmulatorConfigurationTakesThePlaceOfTheDefaultDrive) {
  Environment env;
  env.ClearDrives();
  // Colons separate the files and the empty entry is skipped, leaving two. They need not exist, as
  // no machine is started here.
  env.Set("DOSBOX_CONF", "dosbox.conf::/etc/bbs.conf");
  env.Set("HOME", "/home/sysop");
  const dos::Setup setup = dos::Setup::FromEnvironment();
  EXPECT_EQ(setup.emulatorConfigs, (std::vector<std::string>{"dosbox.conf", "/etc/bbs.conf"}));
  EXPECT_EQ(setup.home, "/home/sysop");
  for (size_t d = 0; d < 26; ++d) {
    EXPECT_EQ(setup.driveRoots[d], "") << char('A' + d);  // the configuration mounts them
  }
  EXPECT_FALSE(setup.searchConfig);
  // Empty counts as not set: the list is empty and the search is on again.
  env.Set("DOSBOX_CONF", "");
  EXPECT_TRUE(dos::Setup::FromEnvironment().emulatorConfigs.empty());
  EXPECT_TRUE(dos::Setup::FromEnvironment().searchConfig);
  env.Set("DOSBOX_VARIANT", "staging");
  EXPECT_EQ(dos::Setup::FromEnvironment().variantName, "staging");
}

}  // namespace
