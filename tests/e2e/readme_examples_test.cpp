// The README's examples run as they stand when pasted into bash: every block marked
// "```bash tested" is run by bash on the sample BBS that ./run-sample.sh makes (drive C:, with
// BBS\ on the DOS PATH) and a second node's ZOV.EXE in D:\NODE2, with both programs on the
// PATH and no terminal. An unquoted backslash or a value that is refused fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/shell_command.h"
#include "tests/support/sample_bbs.h"
#include "tests/support/temp_dir.h"

namespace e2e {
namespace {

using testsupport::ShellQuote;

// The body of every tested block, in order.
std::vector<std::string> TestedBlocks(const std::string& markdown) {
  std::vector<std::string> blocks;
  std::istringstream lines(markdown);
  std::string line;
  std::string* block = nullptr;
  while (std::getline(lines, line)) {
    if (block == nullptr && line == "```bash tested") {
      block = &blocks.emplace_back();
    } else if (block != nullptr && line == "```") {
      block = nullptr;
    } else if (block != nullptr) {
      *block += line + "\n";
    }
  }
  EXPECT_EQ(block, nullptr) << "a tested block is not closed";
  return blocks;
}

TEST(Readme, ItsExamplesRunOnTheSampleBbs) {
  const auto blocks = TestedBlocks(testsupport::ReadText(ZCFG_SOURCE_DIR "/README.md"));
  ASSERT_FALSE(blocks.empty()) << "no block marked \"```bash tested\" in the README";
  const std::string programs = std::filesystem::path(ZOVCFG_BINARY).parent_path().string() + ":" +
                               std::filesystem::path(ZOKCFG_BINARY).parent_path().string();
  for (const std::string& block : blocks) {
    SCOPED_TRACE(block);
    testsupport::TempDir dir;
    testsupport::MakeSampleBbs(dir / "C");
    testsupport::MakeDirs(dir / "D/NODE2");
    testsupport::WriteFile(dir / "D/NODE2/ZOV.EXE", testsupport::ReadFile(dir / "C/BBS/ZOV.EXE"));
    testsupport::WriteText(dir / "example.sh", block);
    const int code = Shell(
        "cd " + ShellQuote(dir / "C") + " && env -u TERM PATH=" + ShellQuote(programs) +
        ":\"$PATH\" DOSDRIVE_C=" + ShellQuote(dir / "C") + " DOSDRIVE_D=" + ShellQuote(dir / "D") +
        " DOSPATH='C:\\BBS' bash -euo pipefail " + ShellQuote(dir / "example.sh") +
        " </dev/null >" + ShellQuote(dir / "out") + " 2>" + ShellQuote(dir / "err"));
    EXPECT_EQ(code, 0) << testsupport::ReadText(dir / "err");
    EXPECT_EQ(testsupport::ReadText(dir / "err"), "");
  }
}

}  // namespace
}  // namespace e2e
