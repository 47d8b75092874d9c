// An installer never patches an installer: a copy of the built program put where its target
// should be (renamed ZOV.EXE by mistake, or named with --target) holds no patch area, so the
// run stops at its start with the file as it was, instead of taking 26 bytes of the
// installer's code for settings and rewriting them.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/installer_pane.h"
#include "tests/support/temp_dir.h"

namespace e2e {
namespace {

struct SelfTargetCase {
  const char* why;
  bool lister;
  std::string arguments;  // before the target's own --target, when given
  bool namedByHostPath;
};

TEST(SelfTarget, ACopyOfEachInstallerIsNoTarget) {
  E2E_REQUIRE_TMUX();
  const SelfTargetCase cases[] = {
      {"zovcfg --set on a copy of itself, found on the DOS path", true, "--set TopRuler=Y", false},
      {"zokcfg --set on a copy of itself, named by host path", false, "--set ShortMoment=Y", true},
      {"zovcfg --show on a copy of zovcfg, named by host path", true, "--show", true},
      {"zokcfg --show on a copy of itself, found on the DOS path", false, "--show --json", false},
  };
  for (const SelfTargetCase& c : cases) {
    SCOPED_TRACE(c.why);
    const Installer& installer = c.lister ? Lister() : Compiler();
    InstallerPane pane(installer);
    pane.SetTargetImage(testsupport::ReadFile(installer.binary));
    PaneOptions options;
    options.redirect = c.arguments + (c.namedByHostPath ? " --target " + pane.TargetPath() : "");
    pane.Start(options);
    int status = -1;
    ASSERT_TRUE(pane.WaitForEnd(status)) << pane.Screen();
    EXPECT_EQ(status, 16);
    const std::string command = c.lister ? "zovcfg" : "zokcfg";
    const std::string product = c.lister ? "ZOV" : "ZOK";
    EXPECT_EQ(pane.Stderr(), command + ": " + pane.TargetPath() + ": holds no settings block of " +
                                 product + " (this is no " + installer.targetName +
                                 ", or another version)");
    pane.ExpectUntouched();
  }
}

}  // namespace
}  // namespace e2e
