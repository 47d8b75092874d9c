// --help: the forms, the environment and every exit code of the programs' one table, in lines
// that fit an 80-column terminal.
#include "cli/usage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "failure/exit_codes.h"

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
  EXPECT_NE(text.find("\n  128+n "), std::string::npos);
  EXPECT_NE(text.find("\nEnvironment:\n  DOSBOX_CONF "), std::string::npos) << text;
  // One line a variable: no line of the table goes on from the one before.
  const size_t environment = text.find("\nEnvironment:\n");
  std::istringstream rows(text.substr(environment, codes - environment));
  for (std::string row; std::getline(rows, row);) {
    EXPECT_FALSE(row.starts_with("   ")) << "a variable on two lines: " << row;
  }
  EXPECT_NE(text.find("zovcfg --get NAME... [--json] [--target PATH]\n"), std::string::npos);
}

}  // namespace
