// Every end of the dialog leaves one line on standard error, once the screen is given back,
// that outlasts the screen's message: the abort, Ctrl-C, a target that is not there, and every
// fatal end about a file, where it names the host file and what went wrong in the user's terms
// (a target without a settings block, one whose block runs past its end, a named target on a
// drive DOS lacks, an old configuration file that cannot be opened or read).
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
  // The target is placed in C:\ as ever, but the run is given another name, which fails.
  const auto named = [](std::string name) {
    return [name](StoreRun& run) {
      run.Place();
      run.session.target = name;
      return name;
    };
  };
  const struct {
    const char* name;
    std::function<std::string(StoreRun&)> place;  // gives the host file that fails, if one
    const char* keys;
    const char* message;
    const char* cause;  // the line after "zovcfg: " and the host file given, or after the name
  } cases[] = {
      {"Abort",
       [](StoreRun& run) {
         run.Place();
         return std::string();
       },
       "\x1b", "ZOVCFG aborted, no changes made !", "aborted, nothing written"},
      {"NotOnThePath", [](StoreRun&) { return std::string(); }, "", "ZOV.EXE not found on DOS path",
       "ZOV.EXE not found on DOS path"},
      {"NamedOnADriveDosLacks", named("Q:\\ZOV.EXE"), "",
       "I/O error on ZOV.EXE or trashed EXE file", "Q: is no DOS drive"},
      {"NamedButNotThere", named("C:\\NOPE.EXE"), "", "I/O error on ZOV.EXE or trashed EXE file",
       "not found"},
      {"NoSettingsBlock",
       [](StoreRun& run) {
         testsupport::WriteFile(run.Exe(), testsupport::MakeFiller(StoreRun::ExeSize));
         return run.Exe();
       },
       "", "I/O error on ZOV.EXE or trashed EXE file",
       "holds no settings block of ZOV (this is no ZOV.EXE, or another version)"},
      {"ReadOnly",
       [](StoreRun& run) {
         run.Place();
         testsupport::SetMode(run.Exe(), 0444);
         return run.Exe();
       },
       "", "I/O error on ZOV.EXE or trashed EXE file",
       "read-only (its owner has no write permission)"},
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
    EXPECT_EQ(run.Note(), "zovcfg: " + (failing.empty() ? "" : failing + ": ") + c.cause);
  }
}

}  // namespace
