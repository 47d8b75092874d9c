#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/config_search.h"
#include "platform/dos/emulator_config.h"
#include "tests/support/temp_dir.h"

namespace dos {
namespace {

using testsupport::TempDir;
using testsupport::WriteText;

// The files each emulator reads without -conf on Windows, where it writes its own: 0.74 and
// staging in %LOCALAPPDATA%\DOSBox, DOSBox-X in %LOCALAPPDATA%\DOSBox-X, as their sources have
// it; the current folder's dosbox.conf as on Linux.
TEST(WindowsConfigPlaces, AreTheFoldersInLocalAppData) {
  TempDir dir;
  const std::string appData = dir / "AppData/Local";
  WriteText(appData + "/DOSBox/dosbox-0.74-2.conf", "");
  WriteText(appData + "/DOSBox/dosbox-0.74-3.conf", "");
  WriteText(appData + "/DOSBox/dosbox-staging.conf", "");
  WriteText(appData + "/DOSBox-X/dosbox-x-2026.08.02.conf", "");
  testsupport::MakeDirs(dir / "bbs");
  const ConfigPlaces places{dir / "bbs", dir / "home", appData};
  struct Case {
    const char* why;
    std::optional<Variant> variant;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"0.74: the newest version's file",
       Variant::Dosbox074,
       {appData + "/DOSBox/dosbox-0.74-3.conf"}},
      {"staging: its primary one, beside 0.74's",
       Variant::Staging,
       {appData + "/DOSBox/dosbox-staging.conf"}},
      {"DOSBox-X: its own folder", Variant::X, {appData + "/DOSBox-X/dosbox-x-2026.08.02.conf"}},
      {"no variant named: staging's primary comes first",
       std::nullopt,
       {appData + "/DOSBox/dosbox-staging.conf"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultConfigs(c.variant, places), c.expected) << c.why;
  }
  WriteText(dir / "bbs/dosbox.conf", "");
  EXPECT_EQ(DefaultConfigs(Variant::Dosbox074, places),
            std::vector<std::string>{dir / "bbs/dosbox.conf"})
      << "0.74: the current folder's file wins";
}

// Mount lines name Windows folders: with a drive letter (with blanks in quotes), or relative
// to the configuration file, as the emulator on Windows takes them.
TEST(WindowsConfigPlaces, MountLinesTakeWindowsFolders) {
  TempDir dir;
  std::string windowsDir = dir.path();  // C:/users/.../zcfg-test-N, as GetTempPathW gives it
  for (char& c : windowsDir) {
    if (c == '/') c = '\\';
  }
  testsupport::MakeDirs(dir / "My BBS");
  testsupport::MakeDirs(dir / "DOSGAMES");
  testsupport::MakeDirs(dir / "conf/NODE");
  WriteText(dir / "conf/dosbox.conf",
            "[autoexec]\r\n"
            "mount c " +
                windowsDir +
                "\\DOSGAMES\r\n"
                "mount d \"" +
                windowsDir +
                "\\My BBS\"\r\n"
                "mount e NODE\r\n");
  EmulatorConfig config;
  const failure::Status read =
      ReadEmulatorConfig({dir / "conf/dosbox.conf"}, dir.path(), "", Variant::Dosbox074, config);
  ASSERT_TRUE(read) << read.fault().cause;
  EXPECT_EQ(config.driveRoots[2], windowsDir + "\\DOSGAMES");
  EXPECT_EQ(config.driveRoots[3], windowsDir + "\\My BBS");
  EXPECT_EQ(config.driveRoots[4], dir / "conf/NODE");
  EXPECT_TRUE(config.notes.empty()) << config.notes.front();
}

}  // namespace
}  // namespace dos
