// Every fatal end about a file shows the screen's short message; standard error names the
// host file and what went wrong: a target without a patch area, one whose block runs past its
// end, an old configuration file that cannot be opened or read.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/hostile/store_run.h"

namespace {

using hostiletest::StoreRun;

TEST(FatalNote, NamesTheHostFileAndTheCause) {
  const auto cfg = [](StoreRun& run) { return run.session.Host('C', "ZOV.CFG"); };
  const struct {
    const char* name;
    std::function<std::string(StoreRun&)> place;  // gives the host file that fails
    const char* keys;
    const char* message;
    const char* cause;
  } cases[] = {
      {"NoPatchArea",
       [](StoreRun& run) {
         testsupport::WriteFile(run.Exe(), testsupport::MakeFiller(StoreRun::ExeSize));
         return run.Exe();
       },
       "", "I/O error on ZOV.EXE or trashed EXE file", "holds no patch area (its id is not in it)"},
      {"BlockPastTheEnd",
       [](StoreRun& run) {
         const testsupport::Bytes head(run.record.begin(), run.record.begin() + 100);
         testsupport::WriteFile(run.Exe(), testsupport::MakeExe(6000, 5900, head));
         return run.Exe();
       },
       "", "I/O error while reading ZOV.EXE", "the 432 bytes at offset 5900 run past its end"},
      {"OldFileReadOnly",
       [cfg](StoreRun& run) {
         run.Place();
         testsupport::WriteFile(cfg(run), testsupport::MakeRecord(testsupport::ZovId, 432, 5));
         testsupport::SetMode(cfg(run), 0444);
         return cfg(run);
       },
       "Y\r", "Unable to open CFG-file", "read-only (its owner has no write permission)"},
      // It opens, but reading it fails: this process's memory, which has nothing at 0.
      {"OldFileUnreadable",
       [cfg](StoreRun& run) {
         run.Place();
         std::filesystem::create_symlink("/proc/self/mem", cfg(run));
         return cfg(run);
       },
       "Y\r", "Unable to read CFG-file", "Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreRun run;
    const std::string failing = c.place(run);
    EXPECT_EQ(run.Run(c.keys), 16);
    EXPECT_EQ(run.session.kit.KeysLeft(), 0u);
    EXPECT_EQ(run.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(run.Note(), "zovcfg: " + failing + ": " + c.cause);
  }
}

}  // namespace
