#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// The longest time --seconds or a script line may ask for: its frames, at 60 a second, fit a frame
// count (INT32_MAX / 60, rounded down).
constexpr double MAX_SECONDS = 35791394;

// Strict readers of command-line and script values: the whole text must be the value.
bool parseUInt32(const std::string& text, uint32_t& value);
bool parseCount(const std::string& text, int& value);                   // 0 .. INT32_MAX
bool parseNumber(const std::string& text, double& value);               // finite
bool parseSeconds(const std::string& text, double& value);              // 0 .. MAX_SECONDS
bool parseScreenSize(const std::string& text, int& width, int& height); // "WxH", both > 0

// "number of seconds from 0 to MAX_SECONDS", for messages about a value parseSeconds refused.
std::string secondsRange();

// The words of a line, split at spaces and tabs.
std::vector<std::string> splitWords(const std::string& line);

} // namespace host
