// The README's examples run as they stand when pasted into bash: every block marked
// "```bash tested" is run by bash beside a sample BBS made as ./run-sample.sh makes it, its
// env written by the same script, from an environment that names neither the programs nor a
// DOS drive, and without a terminal. What the examples need and the README does not say, an
// unquoted backslash or a value that is refused fails here.
#include <gtest/gtest.h>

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
  for (const std::string& block : blocks) {
    SCOPED_TRACE(block);
    testsupport::TempDir dir;
    testsupport::MakeSampleBbs(dir / "sample-bbs");
    ASSERT_EQ(Shell(ShellQuote(ZCFG_SOURCE_DIR "/tools/sample-env.sh") + " " +
                    ShellQuote(dir / "sample-bbs") + " " + ShellQuote(ZCFG_BUILD_DIR)),
              0);
    testsupport::WriteText(dir / "example.sh", block);
    const int code =
        Shell("cd " + ShellQuote(dir.path()) +
              " && env -u TERM -u DOSPATH -u DOSBOX_CONF -u DOSBOX_VARIANT $(env | sed -n "
              "'s/^\\(DOSDRIVE_.\\)=.*/-u \\1/p') bash -euo pipefail " +
              ShellQuote(dir / "example.sh") + " </dev/null >" + ShellQuote(dir / "out") + " 2>" +
              ShellQuote(dir / "err"));
    EXPECT_EQ(code, 0) << testsupport::ReadText(dir / "err");
    EXPECT_EQ(testsupport::ReadText(dir / "err"), "");
  }
}

}  // namespace
}  // namespace e2e
