// --help: the forms, the environment and every exit code of the programs' one table, in lines
// that fit an 80-column terminal.
#include "cli/usage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/usage_host.h"
#include "failure/exit_codes.h"
#include "platform/dos/environment_host.h"
#include "platform/dos/host_path.h"

namespace {

TEST(Usage, FitsEightyColumnsAndListsEveryExitCode) {
  const std::string text = cli::UsageText("zovcfg", "ZOV.EXE");
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;

  const size_t codes = text.find("\nExit codes:\n");
  ASSERT_NE(codes, std::string::npos) << text;
  for (const failure::ExitCode& exit : failure::ExitCodes) {
    // Its number first on a line of its own, then the start of its meaning.
    const std::string row = "\n  " + std::to_string(exit.code) + " ";
    const size_t at = text.find(row, codes);
    ASSERT_NE(at, std::string::npos) << exit.code;
    const std::string_view start = exit.meaning.substr(0, exit.meaning.find(' ', 20));
    EXPECT_NE(text.find(start, at), std::string::npos) << exit.code;
  }
  const cli::HostUsage& host = cli::HostUsageText();
  if (!host.endedCode.empty()) {
    EXPECT_NE(text.find("\n  " + std::string(host.endedCode) + " "), std::string::npos);
  }
  EXPECT_NE(text.find("\nEnvironment:\n  DOSBOX_CONF "), std::string::npos) << text;
  // One line a variable: no line of the table goes on from the one before.
  const size_t environment = text.find("\nEnvironment:\n");
  std::istringstream rows(text.substr(environment, codes - environment));
  for (std::string row; std::getline(rows, row);) {
    EXPECT_FALSE(row.starts_with("   ")) << "a variable on two lines: " << row;
  }
  EXPECT_NE(text.find("zovcfg --get NAME... [--json] [--target PATH]\n"), std::string::npos);
}

// What --help says of the environment holds on the host it runs on: each variable the
// programs read there, the separator its lists are split at, examples of its own paths, and
// nothing of a terminal the host's console does not have.
TEST(Usage, TheEnvironmentIsTheHostsOwn) {
  const std::string text = cli::UsageText("zovcfg", "ZOV.EXE");
  const cli::HostUsage& host = cli::HostUsageText();
  std::string conf, drive;
  for (const cli::UsageVariable& variable : host.environment) {
    EXPECT_NE(text.find("\n  " + std::string(variable.name) + " "), std::string::npos)
        << variable.name;
    if (variable.name == "DOSBOX_CONF") conf = variable.meaning;
    if (variable.name == "DOSDRIVE_A..Z") drive = variable.meaning;
  }
  EXPECT_NE(conf.find(std::string("'") + dos::HostListSeparator() + "' between"), std::string::npos)
      << conf;
  // "host folder of a DOS drive (DOSDRIVE_C=/srv/bbs)": a full path of this host.
  const size_t example = drive.find("DOSDRIVE_C=");
  ASSERT_NE(example, std::string::npos) << drive;
  const std::string path = drive.substr(example + 11, drive.size() - example - 12);
  EXPECT_TRUE(dos::IsAbsoluteHostPath(path)) << path;
  // HOME on POSIX, USERPROFILE on Windows: the one the host's '~' stands for.
  const bool home = text.find("\n  HOME ") != std::string::npos;
  const bool profile = text.find("\n  USERPROFILE ") != std::string::npos;
  EXPECT_NE(home, profile) << text;
  EXPECT_EQ(text.find("\n  TERM ") != std::string::npos, home) << "TERM only where HOME is";
}

}  // namespace
