#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Strict readers of command-line and script values: the whole text must be the value.
bool parseUInt32(const std::string& text, uint32_t& value);
bool parseCount(const std::string& text, int& value);                   // 0 .. INT32_MAX
bool parseNumber(const std::string& text, double& value);               // finite
bool parseSeconds(const std::string& text, double& value);              // finite, >= 0
bool parseScreenSize(const std::string& text, int& width, int& height); // "WxH", both > 0

// The words of a line, split at spaces and tabs.
std::vector<std::string> splitWords(const std::string& line);

} // namespace host
