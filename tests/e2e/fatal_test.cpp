// The fatal ends of a run, in tmux: the message in light red, cut short by a key, exit 16
// and the target as it was.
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
    auto add = [&](const char* name, std::function<void(InstallerPane&)> prepare,
                   const char* message) {
      cases.push_back({program + name, installer, prepare, message});
    };
    add(
        "NotFound", [](InstallerPane& p) { p.NoTarget(); }, "# not found on DOS path");
    add(
        "ReadOnly", [](InstallerPane& p) { p.SetTargetMode(0444); },
        "I/O error on # or trashed EXE file");
    add(
        "NoId", [](InstallerPane& p) { p.SetTargetImage(testsupport::MakeFiller(6000)); },
        "I/O error on # or trashed EXE file");
    add(
        "IdAtOffsetZero", [installer](InstallerPane& p) { p.SetTargetImage(IdAt(installer(), 0)); },
        "Object error on #");
    add(
        "BlockPastTheEnd",
        [installer](InstallerPane& p) { p.SetTargetImage(IdAt(installer(), 6000 - 100)); },
        "I/O error while reading #");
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
  pane.Start();

  ASSERT_TRUE(pane.CutMessage(MessageFor(fatal), 12));
  // Left alone the message would stand for 20 passes of 20 ms a character, longer than
  // this: the key ended it.
  int status = -1;
  ASSERT_TRUE(pane.WaitForEnd(status, 5000));
  EXPECT_EQ(status, 16);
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
