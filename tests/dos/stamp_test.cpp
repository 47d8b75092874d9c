// The packed DOS date and time, and file stamps on real host files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/packed_time.h"
#include "tests/support/dos_machine.h"
#include "tests/support/step_codes.h"
#include "tests/support/temp_dir.h"

namespace {

using dos::DateTime;
using testsupport::TempDir;

// Runs a test in a zone five hours off UTC with summer time, so that a stamp taken in UTC
// instead of local time shows; a POSIX rule needs no zone files.
class LocalZone {
 public:
  LocalZone() {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
  }
  ~LocalZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

// Seconds since the epoch of a local time.
int64_t LocalSeconds(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TEST(PackedStamp, HostTimesInLocalTimeClampedToDosYears) {
  LocalZone zone;
  // 2024-03-15 17:45:31 UTC is 13:45:31 summer time there.
  EXPECT_EQ(dos::StampFromHostTime(1710524731), 0x586F6DAFu);
  // 1980-01-01 04:59:59 UTC is still 1979 there.
  EXPECT_EQ(dos::StampFromHostTime(315550799), 0x00210000u);
  EXPECT_EQ(dos::StampFromHostTime(315550800), 0x00210000u);
  EXPECT_EQ(dos::StampFromHostTime(315550802), 0x00210001u);
  const struct {
    int64_t seconds;
    uint32_t packed;
  } cases[] = {
      {LocalSeconds(2024, 3, 15, 13, 45, 31), 0x586F6DAF},
      {LocalSeconds(1980, 1, 1, 0, 0, 0), 0x00210000},
      {LocalSeconds(1979, 12, 31, 23, 59, 59), 0x00210000},
      {0, 0x00210000},
      {-5000000000LL, 0x00210000},
      {LocalSeconds(2107, 12, 31, 23, 59, 59), 0xFF9FBF7D},
      {LocalSeconds(2108, 1, 1, 0, 0, 0), 0xFF9FBF7D},
      {INT64_MAX, 0xFF9FBF7D},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(dos::StampFromHostTime(c.seconds), c.packed);
  }
  EXPECT_EQ(dos::HostTimeFromStamp(0x586F6DAF), LocalSeconds(2024, 3, 15, 13, 45, 30));
}

class FileStamp : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::WriteText(tmp / "zov.exe", "exe");
    machine = testsupport::StartDos(testsupport::DosSetup({{'C', tmp.path()}}, tmp.path()));
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(testsupport::CodeInto(machine->Open("ZOV.EXE"), handle), 0);
  }
  void TearDown() override {
    if (machine) {
      EXPECT_EQ(testsupport::CodeOf(machine->Close(handle)), 0);
    }
  }
  LocalZone zone;
  TempDir tmp;
  std::unique_ptr<dos::Dos> machine;
  int handle = -1;
};

TEST_F(FileStamp, ReadsTheHostModificationTime) {
  const int64_t seconds = LocalSeconds(2024, 3, 15, 13, 45, 31);
  testsupport::SetMtime(tmp / "zov.exe", static_cast<std::time_t>(seconds));
  uint32_t packed = 0;
  EXPECT_EQ(testsupport::CodeInto(machine->GetFileStamp(handle), packed), 0);
  EXPECT_EQ(packed, 0x586F6DAFu);
}

TEST_F(FileStamp, SetsTheModificationTimeAndLeavesTheAccessTime) {
  testsupport::SetMtime(tmp / "zov.exe", 1000000000);  // access time too
  const uint8_t byte = 'w';
  uint32_t done = 0;
  ASSERT_EQ(testsupport::CodeInto(machine->Write(handle, &byte, 1), done), 0);
  EXPECT_EQ(testsupport::CodeOf(machine->SetFileStamp(handle, 0x279FBF7D)), 0);
  uint32_t packed = 0;
  EXPECT_EQ(testsupport::CodeInto(machine->GetFileStamp(handle), packed), 0);
  EXPECT_EQ(packed, 0x279FBF7Du);
  EXPECT_EQ(testsupport::CodeOf(machine->Close(handle)), 0);
  ASSERT_EQ(testsupport::CodeInto(machine->Open("ZOV.EXE"), handle),
            0);  // the stamp outlives the close of a written file
  struct stat info;
  ASSERT_EQ(stat((tmp / "zov.exe").c_str(), &info), 0);
  EXPECT_EQ(static_cast<int64_t>(info.st_mtime), LocalSeconds(1999, 12, 31, 23, 59, 58));
  EXPECT_EQ(static_cast<int64_t>(info.st_atime), 1000000000);
}

TEST_F(FileStamp, RefusesAStampThatNamesNoMoment) {
  const int64_t before = testsupport::MtimeNs(tmp / "zov.exe");
  EXPECT_NE(testsupport::CodeOf(machine->SetFileStamp(handle, 0)), 0);
  EXPECT_NE(
      testsupport::CodeOf(machine->SetFileStamp(handle, dos::PackStamp({2023, 2, 29, 12, 0, 0}))),
      0);
  EXPECT_EQ(testsupport::MtimeNs(tmp / "zov.exe"), before);
}

// What the close leaves as the file's time: DOS stamps a file at the close when it was written
// since its stamp was last set, and a stamp the file already has changes nothing. The host
// time is set between the steps, as if the write had been long before the close.
TEST(CloseStamp, FollowsTheWritesAndTheStampsSet) {
  LocalZone zone;
  enum Step { WriteByte, SetOld, SetSame, HostTimeBack };
  enum Expect { Untouched, OldStamp, CloseTime };
  // 2001-02-03 04:05:07.25 local time: an odd second and a fraction DOS cannot hold.
  const int64_t fine = LocalSeconds(2001, 2, 3, 4, 5, 7);
  const uint32_t fineStamp = dos::PackStamp({2001, 2, 3, 4, 5, 6});
  const uint32_t oldStamp = 0x279FBF7D;  // 1999-12-31 23:59:58
  const struct {
    const char* name;
    std::vector<Step> steps;
    Expect expect;
  } cases[] = {
      {"Unwritten", {}, Untouched},
      {"UnwrittenStampedAsItIs", {SetSame}, Untouched},
      {"UnwrittenStampedOld", {SetOld}, OldStamp},
      {"WrittenLongBeforeTheClose", {WriteByte, HostTimeBack}, CloseTime},
      {"WrittenThenStamped", {WriteByte, HostTimeBack, SetOld}, OldStamp},
      {"StampedThenWritten", {SetOld, WriteByte, HostTimeBack}, CloseTime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const std::string host = tmp / "zov.exe";
    testsupport::WriteText(host, "exe");
    const auto setHostTime = [&] {
      const struct timespec times[2] = {{fine, 250000000}, {fine, 250000000}};
      ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
    };
    setHostTime();
    auto machine = testsupport::StartDos(testsupport::DosSetup({{'C', tmp.path()}}, tmp.path()));
    ASSERT_NE(machine, nullptr);
    int handle = -1;
    ASSERT_EQ(testsupport::CodeInto(machine->Open("ZOV.EXE"), handle), 0);
    for (const Step step : c.steps) {
      uint32_t done = 0;
      const uint8_t byte = 'w';
      switch (step) {
        case WriteByte:
          ASSERT_EQ(testsupport::CodeInto(machine->Write(handle, &byte, 1), done), 0);
          break;
        case SetOld:
          ASSERT_EQ(testsupport::CodeOf(machine->SetFileStamp(handle, oldStamp)), 0);
          break;
        case SetSame:
          ASSERT_EQ(testsupport::CodeOf(machine->SetFileStamp(handle, fineStamp)), 0);
          break;
        case HostTimeBack: setHostTime(); break;
      }
    }
    const int64_t closeStart = NowNs();
    EXPECT_EQ(testsupport::CodeOf(machine->Close(handle)), 0);
    const int64_t closeEnd = NowNs();
    const int64_t mtime = testsupport::MtimeNs(host);
    switch (c.expect) {
      case Untouched: EXPECT_EQ(mtime, fine * 1000000000 + 250000000); break;
      case OldStamp: EXPECT_EQ(mtime, LocalSeconds(1999, 12, 31, 23, 59, 58) * 1000000000); break;
      case CloseTime:
        // The file system's clock may lag the fine wall clock by a tick.
        EXPECT_GE(mtime, closeStart - 1000000000);
        EXPECT_LE(mtime, closeEnd + 1000000000);
        break;
    }
  }
}

TEST(Today, IsTheLocalDate) {
  TempDir tmp;
  auto machine = testsupport::StartDos(testsupport::DosSetup({{'C', tmp.path()}}, tmp.path()));
  ASSERT_NE(machine, nullptr);
  const std::time_t now = std::time(nullptr);
  const dos::Date today = machine->Today();
  // Near midnight the date may move on between the two readings; either side is right.
  bool matches = false;
  for (std::time_t t : {now, now + 5}) {
    std::tm local{};
    localtime_r(&t, &local);
    matches |= today.year == local.tm_year + 1900 && today.month == local.tm_mon + 1 &&
               today.day == local.tm_mday;
  }
  EXPECT_TRUE(matches) << today.year << "-" << int{today.month} << "-" << int{today.day};
}

}  // namespace
