// The stamp policy applied at closing, on real files with a known modification time.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "tests/patch/patch_machine.h"
#include "tests/support/step_codes.h"

namespace {

using patchtest::Machine;
using patchtest::ZovIdBytes;
using testsupport::Bytes;

// Each case gets its own file with a known old time, opens it under one stamp mode, stores a block
// or not, and closes it. The contents are then compared with an image kept in memory, and the
// modification time with the outcome the case names. The time is read only after closing, because
// that is when the mode takes effect.
enum class Expect { Unchanged, TodayAtOldTime, CloseTime };

struct StampCase {
  std::string name;
  uint8_t mode;
  bool store;
  Expect expect;
};

// Nanoseconds since the epoch, the same unit and origin as MtimeNs, so the two can be compared
// directly.
int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// localtime returns a pointer to storage that its next call may overwrite; the copy keeps
// dayBefore intact while dayAfter and now are worked out.
std::tm Local(std::time_t t) { return *std::localtime(&t); }

TEST(PatchStamp, ClosingAppliesTheMode) {
  const std::vector<StampCase> cases = {
      {"KeepAfterStore", patch::StampKeep, true, Expect::Unchanged},
      {"KeepWithoutStore", patch::StampKeep, false, Expect::Unchanged},
      {"TodayAfterStore", patch::StampToday, true, Expect::TodayAtOldTime},
      {"TodayWithoutStore", patch::StampToday, false, Expect::TodayAtOldTime},
      {"SystemAfterStore", patch::StampSystem, true, Expect::CloseTime},
      {"SystemWithoutStore", patch::StampSystem, false, Expect::Unchanged},
      {"OtherModeIsSystemAfterStore", 7, true, Expect::CloseTime},
      {"OtherModeIsSystemWithoutStore", 200, false, Expect::Unchanged},
  };
  // 3 February 2001, 04:05:06 local time: even seconds, which the packed form keeps exactly.
  std::tm old{};
  old.tm_year = 101;
  old.tm_mon = 1;
  old.tm_mday = 3;
  old.tm_hour = 4;
  old.tm_min = 5;
  old.tm_sec = 6;
  old.tm_isdst = -1;
  const std::time_t oldTime = std::mktime(&old);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Machine machine;
    const std::string host = machine.Host("ZOV.EXE");
    Bytes image =
        testsupport::MakeExe(9000, 2000, testsupport::MakeRecord(testsupport::ZovId, 319));
    testsupport::WriteFile(host, image);
    testsupport::SetMtime(host, oldTime);

    patch::PatchFile patchFile(*machine.dos);
    ASSERT_TRUE(patchFile.OpenPatchFile(Machine::Dos("ZOV.EXE"), c.mode, ZovIdBytes().data(), 9));
    const Bytes block = testsupport::MakeFiller(319, 41);
    if (c.store) {
      ASSERT_EQ(testsupport::CodeOf(patchFile.StorePatchBlock(2000, block.data(), 319)), 0);
      testsupport::Place(image, 2000, block);
    }
    const int64_t closeStart = NowNs();
    const std::tm dayBefore = Local(static_cast<std::time_t>(closeStart / 1000000000));
    const failure::Status closed = patchFile.ClosePatchFile();
    const int64_t closeEnd = NowNs();
    const std::tm dayAfter = Local(static_cast<std::time_t>(closeEnd / 1000000000));
    EXPECT_EQ(testsupport::CodeOf(closed), 0);
    EXPECT_EQ(testsupport::ReadFile(host), image);

    const int64_t mtimeNs = testsupport::MtimeNs(host);
    const std::tm now = Local(static_cast<std::time_t>(mtimeNs / 1000000000));
    switch (c.expect) {
      case Expect::Unchanged: EXPECT_EQ(mtimeNs, int64_t{oldTime} * 1000000000); break;
      case Expect::TodayAtOldTime: {
        const bool isDayBefore = now.tm_year == dayBefore.tm_year &&
                                 now.tm_mon == dayBefore.tm_mon && now.tm_mday == dayBefore.tm_mday;
        const bool isDayAfter = now.tm_year == dayAfter.tm_year && now.tm_mon == dayAfter.tm_mon &&
                                now.tm_mday == dayAfter.tm_mday;
        EXPECT_TRUE(isDayBefore || isDayAfter)
            << "date " << now.tm_year + 1900 << "-" << now.tm_mon + 1 << "-" << now.tm_mday;
        EXPECT_EQ(now.tm_hour, 4);
        EXPECT_EQ(now.tm_min, 5);
        EXPECT_EQ(now.tm_sec, 6);
        break;
      }
      case Expect::CloseTime:
        // The file system's clock and the wall clock may differ by a tick either way.
        EXPECT_GE(mtimeNs, closeStart - 1000000000);
        EXPECT_LE(mtimeNs, closeEnd + 1000000000);
        break;
    }
  }
}

}  // namespace
