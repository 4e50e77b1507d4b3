#pragma once

#include <cstddef>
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

// `text` between single quotes for a message: at most MAX_EXCERPT bytes of it (cut at a character's
// start, "..." marking the cut), control bytes and backslashes written as \xNN and \\.
constexpr size_t MAX_EXCERPT = 80;
std::string quoted(const std::string& text);

// The position of the first control byte (below 0x20 other than tab, or 0x7f), or npos.
std::string::size_type findControlByte(const std::string& text);

// The words of a line, split at spaces and tabs.
std::vector<std::string> splitWords(const std::string& line);

} // namespace host
