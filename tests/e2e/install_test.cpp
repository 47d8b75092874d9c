// cmake --install puts both programs, their gzipped manual pages, their bash completion and
// the licence where users look for them, and the pages render without warnings.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/cp437/codepage.h"
#include "tests/e2e/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace e2e {
namespace {

using testsupport::ShellQuote;

TEST(Install, PutsBothProgramsAndTheirManualPagesUnderThePrefix) {
  testsupport::TempDir prefix;
  ASSERT_EQ(
      Shell(ShellQuote(CMAKE_COMMAND) + " --install " + ShellQuote(ZCFG_BUILD_DIR) + " --prefix " +
            ShellQuote(prefix.path()) + " >" + ShellQuote(prefix / "install.log") + " 2>&1"),
      0)
      << testsupport::ReadText(prefix / "install.log");

  const std::string copyright = testsupport::ReadText(prefix / "share/doc/zovcfg-zokcfg/copyright");
  EXPECT_NE(copyright.find("Copyright: 2026 The ZOVCFG/ZOKCFG developers\nLicense: Expat\n"),
            std::string::npos)
      << copyright;
  EXPECT_NE(copyright.find(" Permission is hereby granted"), std::string::npos) << copyright;
  for (const char* program : {"zovcfg", "zokcfg"}) {
    SCOPED_TRACE(program);
    const std::string binary = prefix / ("bin/" + std::string(program));
    struct stat st {};
    ASSERT_EQ(stat(binary.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR) << "not executable";
    // The installed program runs: without a terminal it refuses, as it should.
    EXPECT_EQ(Shell(ShellQuote(binary) + " </dev/null >/dev/null 2>&1"), 16);

    // The completion, where bash-completion looks for it by the command's name.
    const std::string completion = testsupport::ReadText(
        prefix / ("share/bash-completion/completions/" + std::string(program)));
    EXPECT_NE(completion.find("complete -F _zcfg zovcfg zokcfg\n"), std::string::npos);
    const std::string page = prefix / ("share/man/man1/" + std::string(program) + ".1.gz");
    ASSERT_TRUE(testsupport::Exists(page));
    if (Shell("command -v man >/dev/null 2>&1") != 0) continue;
    const std::string out = prefix / "page.txt", err = prefix / "page.err";
    EXPECT_EQ(Shell("MANWIDTH=80 man --warnings -l " + ShellQuote(page) + " >" + ShellQuote(out) +
                    " 2>" + ShellQuote(err)),
              0);
    EXPECT_EQ(testsupport::ReadText(err), "") << "warnings while rendering";
    std::string upper = program;
    for (char& c : upper) c = static_cast<char>(cp437::UpperCase(static_cast<uint8_t>(c)));
    EXPECT_NE(testsupport::ReadText(out).find(upper + "(1)"), std::string::npos)
        << testsupport::ReadText(out);
  }
}

}  // namespace
}  // namespace e2e
