#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace vorlin::util {

// RFC 3339 in UTC with exactly three fractional digits and "Z": 2026-12-16T05:28:37.123Z.
std::string format_rfc3339_millis(std::chrono::system_clock::time_point time);

std::string now_rfc3339_millis();

// A file's last-write time in the same form.
std::string file_time_rfc3339_millis(std::filesystem::file_time_type time);

}  // namespace vorlin::util
