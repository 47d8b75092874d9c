// cpack -G DEB makes one Debian package of both programs, their manual pages, completion and
// licence that lintian finds nothing to say against; unpacked into a scratch root, the
// programs there run and say their version.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/e2e/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace e2e {
namespace {

using testsupport::ShellQuote;

TEST(Package, ADebianPackageOfBothProgramsThatRunsFromAScratchRoot) {
  if (Shell("command -v dpkg-deb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dpkg-deb";
  testsupport::TempDir work;
  const std::string log = work / "cpack.log";
  ASSERT_EQ(Shell("cd " + ShellQuote(ZCFG_BUILD_DIR) + " && " + ShellQuote(CPACK_COMMAND) +
                  " -G DEB -B " + ShellQuote(work / "out") + " >" + ShellQuote(log) + " 2>&1"),
            0)
      << testsupport::ReadText(log);
  // One package, named by Debian's rule: name, version, the machine's architecture.
  const std::string list = work / "debs";
  Shell("ls " + ShellQuote(work / "out") + "/zovcfg-zokcfg_1.10-1_*.deb >" + ShellQuote(list));
  std::string deb = testsupport::ReadText(list);
  ASSERT_EQ(std::count(deb.begin(), deb.end(), '\n'), 1) << deb << testsupport::ReadText(log);
  deb.pop_back();

  const std::string fields = work / "fields";
  ASSERT_EQ(
      Shell("dpkg-deb -f " + ShellQuote(deb) + " Package Version Depends >" + ShellQuote(fields)),
      0);
  const std::string control = testsupport::ReadText(fields);
  EXPECT_NE(control.find("Package: zovcfg-zokcfg\n"), std::string::npos) << control;
  EXPECT_NE(control.find("Version: 1.10-1\n"), std::string::npos) << control;
  EXPECT_NE(control.find("libc6"), std::string::npos) << "no dependency on the C library";
  // The C++ runtime is the system's, so that its security updates reach the programs.
  EXPECT_NE(control.find("libstdc++6"), std::string::npos) << "the C++ runtime is linked in";

  // Both programs, their gzipped pages and what Debian asks of every package, nothing else.
  const std::string contents = work / "contents";
  ASSERT_EQ(Shell("dpkg-deb -c " + ShellQuote(deb) + " | awk '{print $6}' | grep -v '/$' | sort >" +
                  ShellQuote(contents)),
            0);
  EXPECT_EQ(testsupport::ReadText(contents),
            "./usr/bin/zokcfg\n./usr/bin/zovcfg\n"
            "./usr/share/bash-completion/completions/zokcfg\n"
            "./usr/share/bash-completion/completions/zovcfg\n"
            "./usr/share/doc/zovcfg-zokcfg/changelog.Debian.gz\n"
            "./usr/share/doc/zovcfg-zokcfg/copyright\n"
            "./usr/share/lintian/overrides/zovcfg-zokcfg\n"
            "./usr/share/man/man1/zokcfg.1.gz\n./usr/share/man/man1/zovcfg.1.gz\n");

  // lintian: no error and no warning. Overridden is only the tag a package from outside
  // Debian cannot help (its first upload closes no ITP bug); any other override shows here.
  if (Shell("command -v lintian >/dev/null 2>&1") != 0) {
    ADD_FAILURE() << "no lintian (./run-tests.sh installs it)";
  } else {
    const std::string report = work / "lintian";
    Shell("lintian --show-overrides " + ShellQuote(deb) + " >" + ShellQuote(report) +
          " 2>/dev/null");
    std::string complaints, overrides;
    std::istringstream lines(testsupport::ReadText(report));
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("E:") || line.starts_with("W:")) complaints += line + "\n";
      if (line.starts_with("O:")) overrides += line.substr(0, line.find(" [")) + "\n";
    }
    EXPECT_EQ(complaints, "");
    EXPECT_EQ(overrides, "O: zovcfg-zokcfg: initial-upload-closes-no-bugs\n");
  }

  const std::string root = work / "root";
  ASSERT_EQ(Shell("dpkg -x " + ShellQuote(deb) + " " + ShellQuote(root)), 0);
  for (const std::string program : {"zovcfg", "zokcfg"}) {
    SCOPED_TRACE(program);
    EXPECT_TRUE(testsupport::Exists(root + "/usr/share/man/man1/" + program + ".1.gz"));
    // Stripped, and without the compiler's version notes.
    const std::string sections = work / (program + ".sections");
    Shell("readelf -S -W " + ShellQuote(root + "/usr/bin/" + program) + " >" +
          ShellQuote(sections));
    const std::string table = testsupport::ReadText(sections);
    EXPECT_NE(table.find(".text"), std::string::npos) << table;
    for (const char* section : {".symtab", ".debug_info", ".comment"})
      EXPECT_EQ(table.find(section), std::string::npos) << section;
    const std::string out = work / (program + ".out");
    EXPECT_EQ(Shell(ShellQuote(root + "/usr/bin/" + program) + " --version >" + ShellQuote(out)),
              0);
    EXPECT_EQ(testsupport::ReadText(out), program + " 1.10\n");
  }
}

}  // namespace
}  // namespace e2e
