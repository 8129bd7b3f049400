/*
 * Formats time points as UTC text with milliseconds. The current time and file times are both
 * brought to a system_clock time point and pass through the one formatter, so the forms cannot
 * drift apart.
 */
#include "util/time.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace vorlin::util {

std::string format_rfc3339_millis(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Floor rounds towards the past even before 1970, which keeps the fraction within 0 to 999: 1 ms
  // before the epoch becomes second -1 with fraction 999.
  const auto millis = floor<milliseconds>(time);
  const auto seconds_part = floor<seconds>(millis);
  const auto fraction = (millis - seconds_part).count();
  const std::time_t t = system_clock::to_time_t(seconds_part);
  std::tm utc{};
  gmtime_r(&t, &utc);
  std::array<char, 96> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(fraction));
  return text.data();
}

std::string now_rfc3339_millis() {
  return format_rfc3339_millis(std::chrono::system_clock::now());
}

std::string file_time_rfc3339_millis(std::filesystem::file_time_type time) {
  // The file clock may count from another epoch, so its ticks need converting, not just a cast.
  const auto system = std::chrono::file_clock::to_sys(time);
  return format_rfc3339_millis(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
}

}  // namespace vorlin::util
