/*
 * Converts between host seconds, separate date fields and the packed stamp. Towards DOS, a host
 * time is broken down as local time, clamped by its year and packed; on the way back the stamp is
 * checked, unpacked and given to mktime. PackStamp checks nothing itself, so years are clamped
 * before it is called here. A round trip loses an odd second.
 */
#include "platform/dos/packed_time.h"

#include <ctime>

namespace dos {
namespace {

constexpr int FirstYear = 1980;
constexpr int LastYear = 2107;
// The first and last moments a DOS stamp can hold.
constexpr DateTime Earliest{FirstYear, 1, 1, 0, 0, 0};
constexpr DateTime Latest{LastYear, 12, 31, 23, 59, 58};

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

}  // namespace

// 1996-05-17 13:45:31 gives the date 16 << 9 | 5 << 5 | 17 = 0x20B1 and the time 13 << 11 | 45 <<
// 5 | 15 = 0x6DAF, together 0x20B16DAF, which unpacks with second 30.
uint32_t PackStamp(const DateTime& t) {
  const uint32_t date = static_cast<uint32_t>(t.year - FirstYear) << 9 |
                        static_cast<uint32_t>(t.month) << 5 | static_cast<uint32_t>(t.day);
  const uint32_t time = static_cast<uint32_t>(t.hour) << 11 | static_cast<uint32_t>(t.minute) << 5 |
                        static_cast<uint32_t>(t.second / 2);
  return (date & 0xFFFFu) << 16 | (time & 0xFFFFu);
}

DateTime UnpackStamp(uint32_t packed) {
  const uint32_t date = packed >> 16;
  const uint32_t time = packed & 0xFFFFu;
  return DateTime{FirstYear + static_cast<int>(date >> 9), static_cast<int>((date >> 5) & 0x0F),
                  static_cast<int>(date & 0x1F),           static_cast<int>(time >> 11),
                  static_cast<int>((time >> 5) & 0x3F),    static_cast<int>(time & 0x1F) * 2};
}

bool StampIsValid(uint32_t packed) {
  const DateTime t = UnpackStamp(packed);
  // The month is tested before DaysInMonth, which indexes its table with month - 1: the four bits
  // can also hold 0 or 13 to 15. The year needs no test, as seven bits reach just 1980 to 2107.
  return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) &&
         t.hour <= 23 && t.minute <= 59 && t.second <= 58;
}

uint32_t WithDate(uint32_t packed, int year, int month, int day) {
  DateTime date{year, month, day, 0, 0, 0};
  if (year < FirstYear) date = Earliest;
  if (year > LastYear) date = Latest;
  // The mask drops the time of Earliest or Latest, so a clamped date still keeps the time from
  // packed.
  return (PackStamp(date) & 0xFFFF0000u) | (packed & 0xFFFFu);
}

uint32_t StampFromHostTime(int64_t seconds) {
  const std::time_t hostTime = static_cast<std::time_t>(seconds);
  std::tm local{};
  // A time too far out for the C library to break down lies outside DOS's years anyway.
  if (localtime_r(&hostTime, &local) == nullptr) {
    return PackStamp(seconds < 0 ? Earliest : Latest);
  }
  const int year = local.tm_year + 1900;
  if (year < FirstYear) return PackStamp(Earliest);
  if (year > LastYear) return PackStamp(Latest);
  // A leap second of 60 would pack as 30, which StampIsValid refuses.
  return PackStamp(DateTime{year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                            local.tm_sec > 59 ? 59 : local.tm_sec});
}

std::optional<int64_t> HostTimeFromStamp(uint32_t packed) {
  if (!StampIsValid(packed)) return std::nullopt;
  const DateTime t = UnpackStamp(packed);
  std::tm local{};
  local.tm_year = t.year - 1900;
  local.tm_mon = t.month - 1;
  local.tm_mday = t.day;
  local.tm_hour = t.hour;
  local.tm_min = t.minute;
  local.tm_sec = t.second;
  local.tm_isdst = -1;  // let the zone say whether summer time was in force that day
  const std::time_t hostTime = std::mktime(&local);
  // Years 1980-2107 never meet the one second whose time is -1.
  if (hostTime == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<int64_t>(hostTime);
}

}  // namespace dos
