// The fatal ends of a run, in tmux: the message in light red, cut short by a key, exit 16,
// the target as it was, and once the screen is given back one line on standard error that
// outlasts the message: the file and the cause in the user's terms where the message is the
// same for many causes, the message itself where it says it all.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/support/fixture_exe.h"

namespace e2e {
namespace {

struct Fatal {
  std::string name;
  const Installer& (*installer)();
  std::function<void(InstallerPane&)> prepare;
  const char* message;  // after the target's name
  std::string target;   // the --target given; empty: none
  std::string line;     // on standard error after the program's name; @ is the target's path
};
void PrintTo(const Fatal& c, std::ostream* os) { *os << c.name; }

// A file of filler with the id placed at offset.
Bytes IdAt(const Installer& installer, size_t offset) {
  Bytes image = testsupport::MakeFiller(InstallerPane::ExeSize);
  testsupport::Place(image, offset, testsupport::IdBytes(installer.id));
  return image;
}

std::vector<Fatal> Fatals() {
  std::vector<Fatal> cases;
  for (auto installer : {&Lister, &Compiler}) {
    const std::string program = installer == &Lister ? "Lister" : "Compiler";
    const std::string product = installer == &Lister ? "ZOV" : "ZOK";
    const std::string exe = installer().targetName;
    auto add = [&](const char* name, std::function<void(InstallerPane&)> prepare,
                   const char* message, std::string line, std::string target = "") {
      cases.push_back({program + name, installer, prepare, message, target, line});
    };
    const auto none = [](InstallerPane&) {};
    add(
        "NotFound", [](InstallerPane& p) { p.NoTarget(); }, "# not found on DOS path",
        exe + " not found on DOS path");
    add("NamedButNotThere", none, "I/O error on # or trashed EXE file",
        "NOPE.EXE: No such file or directory", "NOPE.EXE");
    add("NamedOnADriveDosLacks", none, "I/O error on # or trashed EXE file",
        "Q:\\" + exe + ": Q: is no DOS drive", "Q:\\" + exe);
    add(
        "ReadOnly", [](InstallerPane& p) { p.SetTargetMode(0444); },
        "I/O error on # or trashed EXE file", "@: read-only (its owner has no write permission)");
    add(
        "NoId", [](InstallerPane& p) { p.SetTargetImage(testsupport::MakeFiller(6000)); },
        "I/O error on # or trashed EXE file",
        "@: holds no settings block of " + product + " (this is no " + exe +
            ", or another version)");
    add(
        "IdAtOffsetZero", [installer](InstallerPane& p) { p.SetTargetImage(IdAt(installer(), 0)); },
        "Object error on #", "Object error on " + exe);
    add(
        "BlockPastTheEnd",
        [installer](InstallerPane& p) { p.SetTargetImage(IdAt(installer(), 6000 - 100)); },
        "I/O error while reading #",
        "@: the " + std::to_string(installer == &Lister ? 432 : 319) +
            " bytes at offset 5900 run past its end");
  }
  return cases;
}

// The message with # standing for the target's name.
std::string MessageFor(const Fatal& fatal) {
  std::string text = fatal.message;
  return text.replace(text.find('#'), 1, fatal.installer().targetName);
}

class FatalInTmux : public testing::TestWithParam<Fatal> {};

TEST_P(FatalInTmux, ShowsTheMessageInLightRedAndEndsWith16LeavingTheTarget) {
  E2E_REQUIRE_TMUX();
  const Fatal& fatal = GetParam();
  InstallerPane pane(fatal.installer());
  fatal.prepare(pane);
  PaneOptions options;
  if (!fatal.target.empty()) options.redirect = "--target " + testsupport::ShellQuote(fatal.target);
  pane.Start(options);

  ASSERT_TRUE(pane.CutMessage(MessageFor(fatal), 12));
  // Left alone the message would stand for 20 passes of 20 ms a character, longer than
  // this: the key ended it.
  int status = -1;
  ASSERT_TRUE(pane.WaitForEnd(status, 5000));
  EXPECT_EQ(status, 16);
  std::string line = fatal.line;
  if (const size_t at = line.find('@'); at != std::string::npos)
    line.replace(at, 1, pane.TargetPath());
  EXPECT_EQ(pane.Stderr(),
            std::string(&fatal.installer() == &Lister() ? "zovcfg" : "zokcfg") + ": " + line);
  pane.ExpectUntouched();
  pane.ExpectTerminalRestored();
  const Shot end = pane.Snap();
  for (int row = 22; row <= 25; ++row) EXPECT_EQ(end.Text(row, 1, 80), std::string(80, ' '));
  EXPECT_EQ(end.RowOf(fatal.installer().title), 2);
}

INSTANTIATE_TEST_SUITE_P(Ends, FatalInTmux, testing::ValuesIn(Fatals()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace e2e
