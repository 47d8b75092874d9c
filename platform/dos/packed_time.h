// The packed date and time of a DOS directory entry, and its meeting with host time.
//
// Date in the high 16 bits (bits 15-9 year-1980, 8-5 month, 4-0 day), time in the low 16
// (bits 15-11 hour, 10-5 minute, 4-0 seconds/2). Host times are taken in local time, as DOS
// keeps its clock; those outside 1980-2107 are clamped to the first or last stamp DOS has.
#pragma once

#include <cstdint>
#include <optional>

namespace dos {

struct DateTime {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  int second;
};

// Packs fields that are already in range; odd seconds go down to the 2-second step.
uint32_t PackStamp(const DateTime& t);
DateTime UnpackStamp(uint32_t packed);
// True when every field names a real moment (month 1-12, day within its month, 23:59:58 at most).
bool StampIsValid(uint32_t packed);

// The stamp with its date replaced by the given day, the time of day kept. A day outside
// 1980-2107 becomes the first or last day DOS has, as host times are clamped.
uint32_t WithDate(uint32_t packed, int year, int month, int day);

// The stamp of a host time (seconds since the epoch), in local time, clamped to 1980-2107.
uint32_t StampFromHostTime(int64_t seconds);
// The host time of a valid stamp read as local time; none for an invalid one.
std::optional<int64_t> HostTimeFromStamp(uint32_t packed);

}  // namespace dos
