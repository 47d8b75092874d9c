// DOS's packed date and time: the fields, and which stamps name a real moment. No time zone
// and no file: every host runs these.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/dos/packed_time.h"

namespace {

using dos::DateTime;

// The date is the high word and the time the low one. 0x586F holds year 44 after 1980, month 3,
// day 15; 0x6DAF holds hour 13, minute 45 and 15 two-second steps, so 30 seconds.
TEST(PackedStamp, PacksAndUnpacksTheFields) {
  // Seconds here must be even: an odd one loses its last second in packing and would not compare
  // equal after unpacking.
  const struct {
    DateTime time;
    uint32_t packed;
  } cases[] = {
      {{1980, 1, 1, 0, 0, 0}, 0x00210000},
      {{2024, 3, 15, 13, 45, 30}, 0x586F6DAF},
      {{2107, 12, 31, 23, 59, 58}, 0xFF9FBF7D},
      {{1999, 12, 31, 23, 59, 58}, 0x279FBF7D},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packed);
    EXPECT_EQ(dos::PackStamp(c.time), c.packed);
    const DateTime back = dos::UnpackStamp(c.packed);
    EXPECT_EQ(back.year, c.time.year);
    EXPECT_EQ(back.month, c.time.month);
    EXPECT_EQ(back.day, c.time.day);
    EXPECT_EQ(back.hour, c.time.hour);
    EXPECT_EQ(back.minute, c.time.minute);
    EXPECT_EQ(back.second, c.time.second);
  }
  // Seconds go in 2-second steps.
  EXPECT_EQ(dos::PackStamp({2024, 3, 15, 13, 45, 31}), 0x586F6DAFu);
}

TEST(PackedStamp, TellsRealMomentsFromOthers) {
  // The impossible values still fit their bit fields (month 13 in four bits, hour 24 in five,
  // minute 60 in six), so packing can carry them through to the check.
  const struct {
    uint32_t packed;
    bool valid;
  } cases[] = {
      {0x586F6DAF, true},
      {0x00000000, false},                             // month 0, day 0
      {dos::PackStamp({2024, 2, 29, 0, 0, 0}), true},  // leap year
      {dos::PackStamp({2023, 2, 29, 0, 0, 0}), false},
      {dos::PackStamp({2000, 2, 29, 0, 0, 0}), true},
      {dos::PackStamp({2100, 2, 29, 0, 0, 0}), false},
      {dos::PackStamp({2024, 4, 31, 0, 0, 0}), false},
      {dos::PackStamp({2024, 13, 1, 0, 0, 0}), false},
      {dos::PackStamp({2024, 1, 1, 24, 0, 0}), false},
      {dos::PackStamp({2024, 1, 1, 23, 60, 0}), false},
      {0x00210000u | 30u, false},  // 60 seconds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packed);
    EXPECT_EQ(dos::StampIsValid(c.packed), c.valid);
    // Only the presence of a host time is compared, since its value depends on the host's time
    // zone.
    EXPECT_EQ(dos::HostTimeFromStamp(c.packed).has_value(), c.valid);
  }
}

}  // namespace
