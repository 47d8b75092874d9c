// A stamp given another day: the time of day stays, a day outside DOS's years is clamped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/packed_time.h"

namespace {

TEST(WithDate, ReplacesTheDateKeepsTheTime) {
  const uint32_t old = dos::PackStamp({2001, 2, 3, 4, 5, 6});
  struct DateCase {
    std::string name;
    int year, month, day;
    dos::DateTime expected;
  };
  const std::vector<DateCase> cases = {
      {"AnOrdinaryDay", 2026, 12, 20, {2026, 12, 20, 4, 5, 6}},
      {"FirstDayDosHas", 1980, 1, 1, {1980, 1, 1, 4, 5, 6}},
      {"LastDayDosHas", 2107, 12, 31, {2107, 12, 31, 4, 5, 6}},
      // A clock set before 1980 or after 2107 gives the first or last day, never a year of
      // the wrong century in the seven bits.
      {"BeforeDos", 1979, 6, 15, {1980, 1, 1, 4, 5, 6}},
      {"AfterDos", 2108, 6, 15, {2107, 12, 31, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dos::WithDate(old, c.year, c.month, c.day), dos::PackStamp(c.expected));
  }
}

}  // namespace
