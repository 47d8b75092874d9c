// An old configuration file that cannot be opened or read ends the run with the screen's
// short message; standard error names the host file and what the host said.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/hostile/store_run.h"

namespace {

using hostiletest::StoreRun;

TEST(OldFileNote, NamesTheHostFileAndTheCause) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> place;
    const char* message;
    const char* cause;
  } cases[] = {
      {"ReadOnly",
       [](const std::string& path) {
         testsupport::WriteFile(path, testsupport::MakeRecord(testsupport::ZovId, 432, 5));
         testsupport::SetMode(path, 0444);
       },
       "Unable to open CFG-file", "read-only (its owner has no write permission)"},
      // It opens, but reading it fails: this process's memory, which has nothing at 0.
      {"Unreadable",
       [](const std::string& path) { std::filesystem::create_symlink("/proc/self/mem", path); },
       "Unable to read CFG-file", "Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreRun run;
    run.Place();
    const std::string cfg = run.session.Host('C', "ZOV.CFG");
    c.place(cfg);
    EXPECT_EQ(run.Run("Y\r"), 16);  // the old file taken
    EXPECT_EQ(run.session.kit.KeysLeft(), 0u);
    EXPECT_EQ(run.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(run.Note(), "zovcfg: " + cfg + ": " + c.cause);
  }
}

}  // namespace
