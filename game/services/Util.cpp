/*
 * Gathers helpers that other code calls from several threads of work: sound effects, random draws,
 * string and key conversion, calendar arithmetic, a millisecond clock and Base64. Sound calls
 * append one suffix to a bare name and pass it to the audio engine. Random draws share one lazily
 * seeded generator, and a script of preset values can stand in front of it; the script list, its
 * flag and the published generator pointer must change together. The remaining functions work from
 * their arguments alone, apart from the clock calls and the lookup tables built once on first use.
 */
#include "game/services/Util.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/RandomDevice.h"
#include "game/profile/Player.h"
#include "game/services/RandomGenerator.h"
#include "game/services/RandomScript.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace {

const char* const SOUND_SUFFIX = ".ogg";

// Seeded from the random device at the first draw of the process.
std::optional<RandomGenerator>& seededGenerator() {
    static std::optional<RandomGenerator> instance;
    return instance;
}

// Creates the generator on first use and returns the same one until resetRandom drops it. The four
// seed bytes are joined lowest first, so 01 02 00 00 gives 1 + 2 * 256 = 513 on any byte order.
RandomGenerator& generator() {
    std::optional<RandomGenerator>& instance = seededGenerator();
    if (!instance) {
        unsigned char bytes[4] = {};
        engine::RandomDevice::read(bytes, sizeof bytes);
        instance.emplace(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                         uint32_t(bytes[3]) << 24);
        // The pointer stays valid because the optional has static storage; only resetRandom
        // destroys the object in it, and it clears this pointer first.
        Util::detail::g_pGenerator = &*instance;
    }
    return *instance;
}

std::deque<int>& scriptedDraws() {
    static std::deque<int> draws;
    return draws;
}

// Division rounding towards minus infinity, for b other than 0. C++ truncates towards zero, so -1
// / 12 would be 0; here it is -1, which puts month -1 into the previous year.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days from 1970-01-01 to the given proleptic Gregorian date (month 1..12).
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    // January and February count as the end of the previous year, so a leap day is the last day of
    // its year and shifts no later month.
    year -= month <= 2;
    const int64_t era = floorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // Months count from March as 0, and (153 * m + 2) / 5 gives the days before each: April (m =
    // 1) 31, May (m = 2) 61.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. That date becomes
    // year 1969, era 4, year of era 369, day of era 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

const char BASE64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
    // strchr also finds the terminating zero, so a zero byte must be turned away first or it would
    // get the value 64.
    const char* found = c ? std::strchr(BASE64_ALPHABET, c) : nullptr;
    return found ? static_cast<int>(found - BASE64_ALPHABET) : -1;
}

} // namespace

namespace Util {

// Returns the effect's id, or -1 when effects are switched off or the name is empty. stopSound
// ignores negative ids, so callers may hand the result back unchecked.
int playSound(std::string name, bool loop) {
    if (!Player::getInstance()->m_bSoundEffect || name.empty()) {
        return -1;
    }
    return static_cast<int>(
        engine::AudioEngine::getInstance()->playEffect(name + SOUND_SUFFIX, loop, 1.f, 0.f, 1.f));
}

void stopSound(int audioId) {
    if (audioId >= 0) {
        engine::AudioEngine::getInstance()->stopEffect(static_cast<uint32_t>(audioId));
    }
}

void preloadEffect(const std::string& name) {
    engine::AudioEngine::getInstance()->preloadEffect(name + SOUND_SUFFIX);
}

void unloadEffect(const std::string& name) {
    engine::AudioEngine::getInstance()->unloadEffect(name + SOUND_SUFFIX);
}

void loadSound(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        preloadEffect(name);
    }
}

void unLoadSound(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        unloadEffect(name);
    }
}

namespace {

// The next scripted draw, which must lie in min .. max. Out of line: the unscripted draws, which the
// battle makes for every unit every frame, keep a small path.
[[gnu::noinline]] int takeScriptedDraw(int min, int max) {
    // The list must not be empty here; randomSeedingOrScripted checks the flag before calling.
    std::deque<int>& script = scriptedDraws();
    const int value = script.front();
    script.pop_front();
    // Updated before the range check, so a value that throws is already consumed and the flag
    // still matches the list.
    detail::g_bScriptedDrawsLeft = !script.empty();
    if (value < min || value > max) {
        throw std::logic_error("scripted draw " + std::to_string(value) + " is outside " +
                               std::to_string(min) + ".." + std::to_string(max));
    }
    return value;
}

} // namespace

namespace detail {

RandomGenerator* g_pGenerator = nullptr;
// Whether scriptedDraws() holds a draw: the draws ask this plain flag, not the list.
bool g_bScriptedDrawsLeft = false;

int randomSeedingOrScripted(int min, int max) {
    // Equal bounds pass the script by: drawUniformInt then returns min without taking an output,
    // and the next scripted value waits for a real draw.
    if (min < max && g_bScriptedDrawsLeft) {
        return takeScriptedDraw(min, max);
    }
    return drawUniformInt(min, max, generator());
}

} // namespace detail

void scriptRandom(std::vector<int> draws) {
    scriptedDraws().assign(draws.begin(), draws.end());
    detail::g_bScriptedDrawsLeft = !draws.empty();
}

size_t scriptedRandomLeft() {
    return scriptedDraws().size();
}

void resetRandom() {
    scriptedDraws().clear();
    detail::g_bScriptedDrawsLeft = false;
    // Cleared before the generator is destroyed, so the pointer never refers to a dead object.
    detail::g_pGenerator = nullptr;
    seededGenerator().reset();
}

// The tag is the sum of the bytes, so order does not count: "ab" and "ba" both give 97 + 98 = 195.
int getActionTag(const std::string& name) {
    int tag = 0;
    for (char c : name) {
        // Plain char is unsigned on some platforms; the cast makes bytes from 0x80 up count as
        // negative everywhere, so a name has the same tag on each.
        tag += static_cast<signed char>(c);
    }
    return tag;
}

std::string TtoS(int value) {
    return std::to_string(value);
}

std::string TtoS(const char* value) {
    return value ? std::string(value) : std::string();
}

std::wstring TtoWS(int value) {
    return std::to_wstring(value);
}

// The key for a JSON_TAG constant is "_" and its position, such as "_3" for JSON_TAG[3]. The match
// is on the pointer, not the text: an equal string at another address gets "_-1". The returned
// reference stays valid for the rest of the run.
const std::string& TAG(const char* name) {
    // Every save makes about a thousand keys: the key texts are made once, and the constants are found
    // in a table hashed by their addresses, filled in position order (the first position wins for a
    // constant listed twice); a free slot ends a probe.
    struct Slot {
        const char* constant = nullptr;
        int32_t position = -1;
    };
    static constexpr size_t SLOTS = 256; // a power of two, over twice the constants: probes stay short
    static const auto slotOf = [](const char* constant) {
        const uint64_t address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(constant));
        // The shift keeps the top 8 bits of the product, 0..255, which is exactly the range of 256
        // slots. A larger table needs a smaller shift, or its upper slots are never a starting
        // point.
        return static_cast<size_t>((address * 0x9E3779B97F4A7C15ull) >> 56) & (SLOTS - 1);
    };
    static_assert(SLOTS >= 2 * Player::JSON_TAG_COUNT, "the tag table needs room");
    static const std::vector<std::string> keyTexts = [] {
        std::vector<std::string> texts;
        for (int32_t position = 0; position < Player::JSON_TAG_COUNT; ++position) {
            texts.push_back("_" + std::to_string(position));
        }
        return texts;
    }();
    static const std::vector<Slot> byAddress = [] {
        std::vector<Slot> slots(SLOTS);
        for (int32_t position = 0; position < Player::JSON_TAG_COUNT; ++position) {
            const char* constant = Player::JSON_TAG[position];
            size_t slot = slotOf(constant);
            while (slots[slot].constant && slots[slot].constant != constant) {
                slot = (slot + 1) & (SLOTS - 1);
            }
            if (!slots[slot].constant) {
                slots[slot] = {constant, position};
            }
        }
        return slots;
    }();
    // Ends even for an unknown name, since at least half of the slots are free.
    for (size_t slot = slotOf(name); byAddress[slot].constant; slot = (slot + 1) & (SLOTS - 1)) {
        if (byAddress[slot].constant == name) {
            return keyTexts[static_cast<size_t>(byAddress[slot].position)];
        }
    }
    static const std::string unknown = "_-1";
    return unknown;
}

// Appends to `pieces` without clearing it. Empty pieces inside the text are kept but one after a
// final separator is not: "a,,b" gives "a", "", "b", while "a," gives only "a" and an empty text
// gives nothing.
void SeperateString(const std::string& text, char separator, std::vector<std::string>& pieces) {
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, separator)) {
        pieces.push_back(piece);
    }
}

void StringReplace(std::string& text, const std::string& pattern, const std::string& replacement) {
    // An empty pattern matches at every position, so the loop below would insert without end.
    if (pattern.empty()) {
        return;
    }
    // The search resumes behind the inserted text, so a replacement that contains the pattern,
    // such as "a" by "aa", is not replaced again.
    for (size_t at = text.find(pattern); at != std::string::npos;
         at = text.find(pattern, at + replacement.size())) {
        text.replace(at, pattern.size(), replacement);
    }
}

std::string ws2Utf8(const std::wstring& wide) {
    std::string text;
    text.reserve(wide.size());
    for (wchar_t unit : wide) {
        uint32_t cp = static_cast<uint32_t>(unit);
        // Each wchar_t is taken as a whole code point. Surrogates and values above U+10FFFF have
        // no UTF-8 form and become U+FFFD.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            text += static_cast<char>(cp);
        } else if (cp < 0x800) {
            text += static_cast<char>(0xC0 | cp >> 6);
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
            text += static_cast<char>(0xE0 | cp >> 12);
            text += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | cp >> 18);
            text += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            text += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return text;
}

int timegm(std::tm& calendar) {
    // Computed by hand rather than through the local-time conversion under TZ=UTC: changing TZ is not
    // safe while the HTTP worker thread may read the time zone.
    const int64_t month = calendar.tm_mon;
    // Fields outside their usual range carry over: tm_year 115 with tm_mon 12 is January 2016, and
    // with tm_mon -1 it is December 2014.
    const int64_t year = int64_t(calendar.tm_year) + 1900 + floorDiv(month, 12);
    const int64_t days = daysFromCivil(year, month - floorDiv(month, 12) * 12 + 1, 1) + calendar.tm_mday - 1;
    const int64_t seconds =
        days * 86400 + int64_t(calendar.tm_hour) * 3600 + int64_t(calendar.tm_min) * 60 + calendar.tm_sec;
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm normalised{};
    // gmtime_r fills the caller's own buffer, so no static result is shared between threads. On
    // failure `calendar` keeps its old content; on success it is rewritten with normalised fields,
    // weekday and day of the year included.
    if (!gmtime_r(&time, &normalised)) {
        return -1;
    }
    normalised.tm_isdst = 0;
    calendar = normalised;
    return static_cast<int>(seconds);
}

void mySleep(long milliseconds) {
    engine::Clock::sleep(static_cast<double>(milliseconds) / 1000.0);
}

int getTickCount() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const int64_t microseconds = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    const int64_t milliseconds = microseconds / 1000000 * 1000 + microseconds % 1000000 / 1000;
    // Only the low 32 bits of the milliseconds since 1970 are kept, so the result can be negative
    // and wraps after 2^32 ms, about 49.7 days. It follows the system clock, and so moves when
    // that is set.
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(milliseconds)));
}

std::string base64EncodeFunc(const unsigned char* bytes, size_t length) {
    std::string text;
    text.reserve((length + 2) / 3 * 4);
    for (size_t i = 0; i < length; i += 3) {
        const size_t count = std::min<size_t>(3, length - i);
        // Missing bytes of the last group count as zero bits, and "=" takes the place of
        // characters that would hold nothing else: the single byte 4D gives "TQ==".
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (count > 1) {
            group |= uint32_t(bytes[i + 1]) << 8;
        }
        if (count > 2) {
            group |= bytes[i + 2];
        }
        text += BASE64_ALPHABET[group >> 18 & 0x3F];
        text += BASE64_ALPHABET[group >> 12 & 0x3F];
        text += count > 1 ? BASE64_ALPHABET[group >> 6 & 0x3F] : '=';
        text += count > 2 ? BASE64_ALPHABET[group & 0x3F] : '=';
    }
    return text;
}

std::string base64EncodeFunc(const std::vector<unsigned char>& bytes) {
    return base64EncodeFunc(bytes.data(), bytes.size());
}

// Returns an empty vector for null text, a length that is not a multiple of 4 or a foreign
// character, the same as for empty input. Line breaks and spaces count as foreign.
std::vector<unsigned char> base64DecodeFunc(const char* text, size_t length) {
    std::vector<unsigned char> bytes;
    if (!text || length % 4 != 0) {
        return bytes;
    }
    bytes.reserve(length / 4 * 3);
    for (size_t i = 0; i < length; i += 4) {
        const bool last = i + 4 == length;
        // Padding is recognised only at the end of the last group; "=" anywhere else reaches
        // base64Value, gets -1 and rejects the whole text.
        const int padding = (last && text[i + 3] == '=') ? (text[i + 2] == '=' ? 2 : 1) : 0;
        uint32_t group = 0;
        for (int k = 0; k < 4; ++k) {
            // A padding place still shifts in six zero bits, so the real bytes stay at bits 16 and
            // 8: "TQ==" gives the group 4D0000 and yields just 4D.
            int value = k >= 4 - padding ? 0 : base64Value(text[i + k]);
            if (value < 0) {
                return {};
            }
            group = group << 6 | uint32_t(value);
        }
        bytes.push_back(static_cast<unsigned char>(group >> 16));
        if (padding < 2) {
            bytes.push_back(static_cast<unsigned char>(group >> 8));
        }
        if (padding < 1) {
            bytes.push_back(static_cast<unsigned char>(group));
        }
    }
    return bytes;
}

std::string base64DecodeFunc2(const char* text, size_t length) {
    std::vector<unsigned char> bytes = base64DecodeFunc(text, length);
    // Built from the byte range rather than a C string, so decoded zero bytes stay in the result.
    return std::string(bytes.begin(), bytes.end());
}

} // namespace Util
