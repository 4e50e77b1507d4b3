/*
 * Turns command-line and script text into numbers and words, and makes excerpts fit for messages.
 * The integer readers share parseUnsigned, which admits digits only and then checks overflow and
 * the caller's limit; parseSeconds adds a range to parseNumber. Use an output only when its reader
 * returns true: parseUInt32 and parseCount leave it alone on failure, while the other readers may
 * already have written to it.
 */
#include "host/TextParsing.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

bool isDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool parseUnsigned(const std::string& text, unsigned long long limit, unsigned long long& value) {
    // strtoull alone would accept leading spaces and a sign, turning -1 into a huge value, so the
    // digits are checked first.
    if (!isDigits(text)) {
        return false;
    }
    // strtoull tells an overflow from a genuine maximum through errno, which a successful call
    // does not reset.
    errno = 0;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0 && value <= limit;
}

} // namespace

bool parseUInt32(const std::string& text, uint32_t& value) {
    unsigned long long parsed = 0;
    if (!parseUnsigned(text, UINT32_MAX, parsed)) {
        return false;
    }
    value = static_cast<uint32_t>(parsed);
    return true;
}

bool parseCount(const std::string& text, int& value) {
    unsigned long long parsed = 0;
    if (!parseUnsigned(text, INT32_MAX, parsed)) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool parseNumber(const std::string& text, double& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // The end pointer must reach the end of the text, so 1.5x fails; isfinite turns away inf and
    // nan, which strtod accepts.
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

bool parseSeconds(const std::string& text, double& value) {
    return parseNumber(text, value) && value >= 0.0 && value <= MAX_SECONDS;
}

std::string quoted(const std::string& text) {
    // An 81-byte text ending in a two-byte character starts with end at 80, inside that character,
    // and backs up to 79.
    size_t end = std::min(text.size(), MAX_EXCERPT);
    // Not inside a UTF-8 sequence: back to the start of the character the cut falls in.
    while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    std::string excerpt = "'";
    for (size_t index = 0; index < end; ++index) {
        const unsigned char byte = static_cast<unsigned char>(text[index]);
        if (byte == '\\') {
            excerpt += "\\\\";
        } else if ((byte < 0x20 && byte != '\t') || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            excerpt += escaped;
        } else {
            excerpt += static_cast<char>(byte);
        }
    }
    return excerpt + (end < text.size() ? "...'" : "'");
}

std::string::size_type findControlByte(const std::string& text) {
    for (size_t index = 0; index < text.size(); ++index) {
        const unsigned char byte = static_cast<unsigned char>(text[index]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f) {
            return index;
        }
    }
    return std::string::npos;
}

std::string secondsRange() {
    return "number of seconds from 0 to " + std::to_string(static_cast<int64_t>(MAX_SECONDS));
}

bool parseScreenSize(const std::string& text, int& width, int& height) {
    const std::string::size_type x = text.find('x');
    // Splits at the first x, so 10x20x30 fails: its second part, 20x30, is not all digits.
    return x != std::string::npos && parseCount(text.substr(0, x), width) &&
           parseCount(text.substr(x + 1), height) && width > 0 && height > 0;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string::size_type start = line.find_first_not_of(" \t");
    while (start != std::string::npos) {
        const std::string::size_type end = line.find_first_of(" \t", start);
        // For a last word that runs to the line's end, end is npos; the count is then at least
        // what remains, and substr stops at the text's end.
        words.push_back(line.substr(start, end - start));
        start = end == std::string::npos ? end : line.find_first_not_of(" \t", end);
    }
    return words;
}

} // namespace host
