// The include-cycle check run as CI runs it, on small trees: a header and its source are one
// unit, only includes within one folder count, and a cycle round several files is found.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using testsupport::ShellQuote;

// One run of the check. In the cases below, a reported cycle goes with exit code 1 and one line of
// text, and a tree without one with 0 and no output.
struct TreeCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // path, content
  int code;
  std::string report;  // what it prints
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TreeCase; a failing case is then shown by its description.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.what; }

class IncludeCycles : public ::testing::TestWithParam<TreeCase> {};

TEST_P(IncludeCycles, FindsCyclesBetweenUnitsOfOneFolder) {
  const TreeCase& c = GetParam();
  testsupport::TempDir dir;
  for (const auto& [path, content] : c.files) testsupport::WriteText(dir / path, content);
  // The shell creates this file inside the checked tree before python3 starts, so no case may list
  // a file named out: the redirect would empty it.
  const std::string out = dir / "out";
  const std::string command = "python3 " + ShellQuote(CHECK_INCLUDE_CYCLES) + " " +
                              ShellQuote(dir.path()) + " >" + ShellQuote(out);
  // The result is a wait status, not an exit code, so WEXITSTATUS means something only once
  // WIFEXITED holds. A shell that cannot find python3 exits with 127, which matches neither
  // expected code.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), c.code) << c.what;
  EXPECT_EQ(testsupport::ReadText(out), c.report) << c.what;
}

// An include is an arrow between units. In "round three files" x.h leads from x to y, y.h from y
// to z, and z.cpp, the only file of z, back to x despite the blanks around its hash sign. In
// "across folders" the arrows a/x to b/y and back would close a circle too, but each leaves its
// folder, so 0 is expected.
INSTANTIATE_TEST_SUITE_P(
    Trees, IncludeCycles,
    ::testing::Values(TreeCase{"a header and its own source are no cycle",
                               {{"a/x.h", "#pragma once\n"}, {"a/x.cpp", "#include \"a/x.h\"\n"}},
                               0,
                               ""},
                      TreeCase{"arrows one way only",
                               {{"a/x.h", ""},
                                {"a/x.cpp", "#include \"a/x.h\"\n#include \"a/y.h\"\n"},
                                {"a/y.h", ""},
                                {"a/y.cpp", "#include \"a/y.h\"\n"}},
                               0,
                               ""},
                      // The headers alone are fine; the sources close the circle.
                      TreeCase{"sources that include each other's headers",
                               {{"a/x.h", ""},
                                {"a/x.cpp", "#include \"a/y.h\"\n"},
                                {"a/y.h", ""},
                                {"a/y.cpp", "#include \"a/x.h\"\n"}},
                               1,
                               "include cycle in a/: x <-> y\n"},
                      TreeCase{"round three files",
                               {{"a/x.h", "#include \"a/y.h\"\n"},
                                {"a/y.h", "#include \"a/z.h\"\n"},
                                {"a/z.cpp", "  #  include \"a/x.h\"\n"}},
                               1,
                               "include cycle in a/: x <-> y <-> z\n"},
                      // Between folders the layers decide; only one folder's files are one knot.
                      TreeCase{"across folders is not counted",
                               {{"a/x.cpp", "#include \"b/y.h\"\n"},
                                {"b/y.cpp", "#include \"a/x.h\"\n"},
                                {"a/x.h", ""},
                                {"b/y.h", ""}},
                               0,
                               ""},
                      TreeCase{"system headers and a same name in a subfolder are not counted",
                               {{"a/x.cpp", "#include <a/y.h>\n#include \"a/sub/y.h\"\n"},
                                {"a/y.cpp", "#include \"a/x.h\"\n"},
                                {"a/sub/y.h", ""}},
                               0,
                               ""}));

}  // namespace
