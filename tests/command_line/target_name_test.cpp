// How --target is read: a DOS name or a host path, on each host by its own rule, with real
// files on DOS drives of temporary folders. Where the host's full paths begin with a drive
// letter (Windows), the letter decides, and a name that leads to two files is refused.
#include "settings/target_name.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/dos/host_path.h"
#include "tests/support/dos_machine.h"
#include "tests/support/temp_dir.h"

namespace {

using settings::ReadTargetName;
using settings::TargetName;
using settings::TwoTargets;
using testsupport::TempDir;
using testsupport::WriteText;

// Windows: a host's full path may begin as a DOS name does.
bool HostPathsHaveDriveLetters() { return dos::IsAbsoluteHostPath("C:\\"); }

std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// The reading, as a line that a failed expectation prints whole.
std::string Reading(const std::variant<TargetName, TwoTargets>& read) {
  if (const auto* two = std::get_if<TwoTargets>(&read)) {
    return "two files: " + two->onDosDrive + " and " + two->onHost;
  }
  const TargetName& name = std::get<TargetName>(read);
  return (name.hostPath ? "host path " : "DOS name ") + name.name;
}

TEST(TargetName, ADriveLetterIsADosNameWhereNoHostPathHasOne) {
  TempDir tmp;
  WriteText(tmp / "c/BBS/ZOV.EXE", "on C:");
  WriteText(tmp / "c/copies/zov.exe", "a copy");
  const auto machine = testsupport::StartDos(testsupport::DosSetup({{'C', tmp / "c"}}, tmp / "c"));
  const std::string onNoDrive = HostPathsHaveDriveLetters() ? "host path " : "DOS name ";
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\BBS\\ZOV.EXE", "DOS name C:\\BBS\\ZOV.EXE"},
      {"c:/bbs/zov.exe", "DOS name c:/bbs/zov.exe"},
      {"C:ZOV.EXE", "DOS name C:ZOV.EXE"},  // on the drive's current folder: no host path
      {"copies/zov.exe", "host path copies/zov.exe"},
      {tmp / "c/BBS/ZOV.EXE", "host path " + tmp / "c/BBS/ZOV.EXE"},
      // A letter that is no DOS drive: a host path where one may begin so.
      {"Q:\\BBS\\ZOV.EXE", onNoDrive + "Q:\\BBS\\ZOV.EXE"},
  };
  for (const auto& [typed, reading] : cases) {
    EXPECT_EQ(Reading(ReadTargetName(*machine, typed)), reading) << typed;
  }
}

// The user's own case on Windows: the host folder of drive L: and a host path on the host's
// disk L: spelt alike (L:\BBSROOT\BBS\ZOV.EXE, with BBSROOT mounted as L:).
TEST(TargetName, OnWindowsTheDriveLetterDecidesAndTwoFilesAreRefused) {
  if (!HostPathsHaveDriveLetters()) GTEST_SKIP() << "host paths here have no drive letter";
  TempDir tmp;
  const std::string host = tmp.path();  // "L:/..."
  const char letter = host.front();
  // The DOS drive's folder holds the same path as the host's disk, each name cut to 8.3 as
  // DOS cuts an over-long name it is given.
  std::string twin = tmp / "m";
  for (size_t at = 2; at < host.size();) {
    const size_t end = std::min(host.find('/', at + 1), host.size());
    const std::string name = host.substr(at + 1, end - at - 1);
    const size_t dot = std::min(name.find('.'), name.size());
    twin += "/" + name.substr(0, std::min<size_t>(dot, 8));
    if (dot < name.size()) twin += "." + name.substr(dot + 1, 3);
    at = end;
  }
  WriteText(tmp / "both/ZOV.EXE", "host");
  WriteText(twin + "/both/ZOV.EXE", "DOS");
  WriteText(tmp / "host/ZOV.EXE", "host only");
  WriteText(twin + "/dos/ZOV.EXE", "DOS only");
  const auto mounted =
      testsupport::StartDos(testsupport::DosSetup({{letter, tmp / "m"}}, tmp / "m"));
  const char other = letter == 'Q' ? 'R' : 'Q';
  const auto elsewhere =
      testsupport::StartDos(testsupport::DosSetup({{other, tmp / "m"}}, tmp / "m"));

  const std::string both = Backslashed(tmp / "both/ZOV.EXE");
  const std::string hostOnly = Backslashed(tmp / "host/ZOV.EXE");
  const std::string dosOnly = Backslashed(tmp / "dos/ZOV.EXE");
  EXPECT_EQ(Reading(ReadTargetName(*mounted, both)),
            "two files: " + *dos::CanonicalHostPath(twin + "/both/ZOV.EXE", "") + " and " +
                *dos::CanonicalHostPath(tmp / "both/ZOV.EXE", ""));
  EXPECT_EQ(Reading(ReadTargetName(*mounted, hostOnly)), "host path " + hostOnly);
  EXPECT_EQ(Reading(ReadTargetName(*mounted, dosOnly)), "DOS name " + dosOnly);
  // Neither: the DOS name, whose look-up then says it is not found.
  EXPECT_EQ(Reading(ReadTargetName(*mounted, both + "X")), "DOS name " + both + "X");
  EXPECT_EQ(Reading(ReadTargetName(*elsewhere, both)), "host path " + both);
  // The spelling that names one file only is read as that file's host path on either machine.
  const std::string unambiguous = dos::UnambiguousHostPath(tmp / "both/ZOV.EXE");
  EXPECT_TRUE(unambiguous.starts_with("\\\\?\\")) << unambiguous;
  EXPECT_EQ(Reading(ReadTargetName(*mounted, unambiguous)), "host path " + unambiguous);
}

}  // namespace
