#include "engine/json/JSONNode.h"

#include "engine/base/Log.h"
#include "engine/json/TextWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace {

constexpr double TWO_POW_63 = 9223372036854775808.0;
constexpr double TWO_POW_64 = 18446744073709551616.0;

// The room a number's text is written into (the longest number text is 24 bytes).
constexpr size_t NUMBER_ROOM = 32;

int64_t saturateToSigned(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= TWO_POW_63) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value < -TWO_POW_63) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

uint64_t saturateToUnsigned(double value) {
    if (std::isnan(value) || value < 0.0) {
        return 0;
    }
    if (value >= TWO_POW_64) {
        return std::numeric_limits<uint64_t>::max();
    }
    return static_cast<uint64_t>(value);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The white space a leading number may start with (that of strtod).
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The white space JSON allows around and between tokens.
bool isJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The number a text begins with, as the conversion table of JSONNode.h defines it.
struct LeadingNumber {
    bool found = false;
    bool integral = false; // no fraction and no exponent: `magnitude` is exact
    bool negative = false;
    uint64_t magnitude = 0; // integral numbers, saturated at UINT64_MAX
    double value = 0.0;     // every number
};

LeadingNumber scanLeadingNumber(std::string_view text) {
    LeadingNumber number;
    size_t pos = 0;
    while (pos < text.size() && isSpace(text[pos])) {
        ++pos;
    }
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        number.negative = text[pos] == '-';
        ++pos;
    }
    const size_t mantissaStart = pos;
    size_t digits = 0;
    bool overflow = false;
    while (pos < text.size() && isDigit(text[pos])) {
        const uint64_t digit = static_cast<uint64_t>(text[pos] - '0');
        if (number.magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            overflow = true;
        }
        number.magnitude = overflow ? std::numeric_limits<uint64_t>::max() : number.magnitude * 10 + digit;
        ++pos;
        ++digits;
    }
    bool fraction = false;
    if (pos < text.size() && text[pos] == '.') {
        size_t next = pos + 1;
        while (next < text.size() && isDigit(text[next])) {
            ++next;
            ++digits;
        }
        fraction = next > pos + 1;
        if (fraction || digits > 0) {
            pos = next;
        }
    }
    if (digits == 0) {
        return number;
    }
    bool exponent = false;
    bool exponentNegative = false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        size_t next = pos + 1;
        if (next < text.size() && (text[next] == '+' || text[next] == '-')) {
            exponentNegative = text[next] == '-';
            ++next;
        }
        if (next < text.size() && isDigit(text[next])) {
            while (next < text.size() && isDigit(text[next])) {
                ++next;
            }
            exponent = true;
            pos = next;
        }
    }
    number.found = true;
    number.integral = !fraction && !exponent && text[pos - 1] != '.';
    double magnitude = 0.0;
    const auto result = std::from_chars(text.data() + mantissaStart, text.data() + pos, magnitude);
    if (result.ec == std::errc::result_out_of_range) {
        magnitude = exponentNegative ? 0.0 : HUGE_VAL;
    }
    number.value = number.negative ? -magnitude : magnitude;
    return number;
}

int64_t leadingNumberAsSigned(std::string_view text) {
    const LeadingNumber number = scanLeadingNumber(text);
    if (!number.found) {
        return 0;
    }
    if (!number.integral) {
        return saturateToSigned(number.value);
    }
    constexpr uint64_t maxMagnitude = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (number.negative) {
        return number.magnitude > maxMagnitude ? std::numeric_limits<int64_t>::min()
                                               : -static_cast<int64_t>(number.magnitude);
    }
    return number.magnitude > maxMagnitude ? std::numeric_limits<int64_t>::max()
                                           : static_cast<int64_t>(number.magnitude);
}

uint64_t leadingNumberAsUnsigned(std::string_view text) {
    const LeadingNumber number = scanLeadingNumber(text);
    if (!number.found) {
        return 0;
    }
    if (!number.integral) {
        return saturateToUnsigned(number.value);
    }
    return number.negative ? 0 : number.magnitude;
}

// Length of the well-formed UTF-8 sequence at `text[pos]`, or 0 when it is ill-formed; `consumed`
// then holds the length of its maximal ill-formed prefix (at least 1), which becomes one U+FFFD.
size_t utf8SequenceLength(std::string_view text, size_t pos, size_t& consumed) {
    const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(pos);
    consumed = 1;
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondMin = lead == 0xE0 ? 0xA0 : 0x80;
        secondMax = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondMin = lead == 0xF0 ? 0x90 : 0x80;
        secondMax = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (pos + i >= text.size()) {
            return 0;
        }
        const unsigned char byte = byteAt(pos + i);
        const unsigned char min = i == 1 ? secondMin : 0x80;
        const unsigned char max = i == 1 ? secondMax : 0xBF;
        if (byte < min || byte > max) {
            return 0;
        }
        consumed = i + 1;
    }
    return length;
}

// The letter of a two-byte escape (n for a line feed), or 0 for a byte without one.
constexpr char shortEscape(unsigned char byte) {
    switch (byte) {
    case '"':
    case '\\':
        return static_cast<char>(byte);
    case '\b':
        return 'b';
    case '\f':
        return 'f';
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    case '\t':
        return 't';
    default:
        return 0;
    }
}

// What quoting writes for each byte: the byte itself, its two-byte escape or, for the other control
// characters, its \u00XX; length 0 for a byte of 0x80 and above, whose UTF-8 sequence is checked
// whole. Each text is padded to 8 bytes so that the writer copies it in one move and advances by its
// length.
using EscapeText = std::array<char, 8>;
struct ByteEscapes {
    std::array<EscapeText, 256> texts{};
    std::array<uint8_t, 256> lengths{};
};

constexpr ByteEscapes BYTE_ESCAPES = [] {
    constexpr char HEX[] = "0123456789abcdef";
    ByteEscapes escapes;
    for (unsigned char byte = 0; byte < 0x80; ++byte) {
        EscapeText& text = escapes.texts[byte];
        uint8_t& length = escapes.lengths[byte];
        if (const char letter = shortEscape(byte)) {
            text = {'\\', letter};
            length = 2;
        } else if (byte < 0x20) {
            text = {'\\', 'u', '0', '0', HEX[byte >> 4], HEX[byte & 0xF]};
            length = 6;
        } else {
            text = {static_cast<char>(byte)};
            length = 1;
        }
    }
    return escapes;
}();

// The bytes written as they are inside a quoted string.
bool needsNoEscape(unsigned char byte) {
    return BYTE_ESCAPES.lengths[byte] == 1;
}

// Eight bytes of a text at once: a save's profile text has a quote every few bytes and little else to
// escape. Each mask holds the high bit of every byte it marks; no carry crosses from byte to byte.
constexpr uint64_t EVERY_BYTE = 0x0101010101010101ull;
constexpr uint64_t HIGH_BITS = 0x8080808080808080ull;
constexpr uint64_t LOW_BITS = 0x7F7F7F7F7F7F7F7Full;

uint64_t bytesEqualTo(uint64_t chunk, unsigned char byte) {
    const uint64_t difference = chunk ^ (EVERY_BYTE * byte);
    return ~(((difference & LOW_BITS) + LOW_BITS) | difference) & HIGH_BITS;
}

// Control characters and bytes of 0x80 and above: those quoted one by one.
uint64_t controlOrHighBytes(uint64_t chunk) {
    return (~((chunk & LOW_BITS) + EVERY_BYTE * 0x60) | chunk) & HIGH_BITS;
}

// Quotes the eight bytes at `from` into `cursor` when none is a control character or of 0x80 and
// above (a backslash before each quote and backslash, the only escapes such bytes take) and returns
// 0; else returns the position of the first such byte, which with the bytes before it is left to the
// quoting of one byte at a time. Writes up to eight bytes past what it keeps.
size_t quoteEightBytes(const char* from, char*& cursor) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint64_t chunk;
    std::memcpy(&chunk, from, sizeof chunk);
    if (const uint64_t others = controlOrHighBytes(chunk)) {
        return static_cast<size_t>(__builtin_ctzll(others)) / 8 + 1;
    }
    uint64_t escapes = bytesEqualTo(chunk, '"') | bytesEqualTo(chunk, '\\');
    size_t done = 0; // bytes of the eight written
    while (escapes != 0) {
        const size_t at = static_cast<size_t>(__builtin_ctzll(escapes)) / 8;
        const uint64_t run = chunk >> (8 * done);
        std::memcpy(cursor, &run, sizeof run);
        cursor += at - done;
        *cursor++ = '\\';
        *cursor++ = from[at];
        done = at + 1;
        escapes &= escapes - 1;
    }
    if (done < sizeof chunk) {
        const uint64_t run = chunk >> (8 * done);
        std::memcpy(cursor, &run, sizeof run);
        cursor += sizeof chunk - done;
    }
    return 0;
#else
    (void)from;
    (void)cursor;
    return 1;
#endif
}

// nlohmann-json's message without its prefix and without the bytes it last read (they may be anything):
// "syntax error while parsing value - unexpected '}'; expected string literal" gives "unexpected '}';
// expected string literal".
std::string parseErrorDetail(const std::string& message) {
    const std::string::size_type dash = message.find(" - ");
    std::string detail = dash == std::string::npos ? message : message.substr(dash + 3);
    const std::string::size_type lastRead = detail.find("; last read: '");
    if (lastRead != std::string::npos) {
        const std::string::size_type expected = detail.find("'; expected ", lastRead);
        detail.erase(lastRead, expected == std::string::npos ? std::string::npos : expected + 1 - lastRead);
    }
    return detail;
}

// `position` is nlohmann-json's count of bytes read, the offending one included.
std::string describeParseError(size_t position, const std::string& message) {
    const std::string offset = std::to_string(position > 0 ? position - 1 : 0);
    if (message.find("ill-formed UTF-8") != std::string::npos) {
        return "invalid UTF-8 at byte " + offset;
    }
    return "invalid JSON at byte " + offset + ": " + parseErrorDetail(message);
}

// Builds the tree from nlohmann-json's SAX events. Any error makes the parse fail (no exceptions).
class TreeBuilder {
public:
    using json = nlohmann::json;

    // `firstByte`: where in the whole text nlohmann-json starts reading, so errors name whole-text offsets.
    explicit TreeBuilder(size_t firstByte) : m_nFirstByte(firstByte) {}

    JSONNode takeResult() { return std::move(m_result); }

    bool null() { return addValue(JSONNode(JSONNode::Kind::Null, takeKey())); }
    bool boolean(bool value) { return addValue(JSONNode(takeKey(), value)); }
    bool number_integer(json::number_integer_t value) { return addValue(JSONNode(takeKey(), value)); }
    bool number_unsigned(json::number_unsigned_t value) {
        // Integers that fit are held signed; only values above INT64_MAX stay unsigned.
        if (value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return addValue(JSONNode(takeKey(), static_cast<int64_t>(value)));
        }
        return addValue(JSONNode(takeKey(), value));
    }
    bool number_float(json::number_float_t value, const json::string_t&) {
        return addValue(JSONNode(takeKey(), static_cast<double>(value)));
    }
    bool string(json::string_t& value) { return addValue(JSONNode(takeKey(), std::move(value))); }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(JSONNode::Kind::Object); }
    bool start_array(std::size_t) { return open(JSONNode::Kind::Array); }
    bool key(json::string_t& name) {
        m_strKey = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
        m_strError = describeParseError(m_nFirstByte + position, error.what());
        return false;
    }

    const std::string& getError() const { return m_strError; }

private:
    std::string takeKey() { return std::move(m_strKey); }

    bool open(JSONNode::Kind kind) {
        if (m_vOpen.size() >= JSONNode::MAX_PARSE_DEPTH) {
            m_strError = "nested deeper than " + std::to_string(JSONNode::MAX_PARSE_DEPTH) + " levels";
            return false;
        }
        m_vOpen.emplace_back(kind, takeKey());
        m_vFirstChild.push_back(m_vChildren.size());
        return true;
    }
    // The container's children move from the shared list into a list of exactly their number: one
    // allocation per container instead of one per doubling.
    bool close() {
        JSONNode finished = std::move(m_vOpen.back());
        m_vOpen.pop_back();
        const auto first = m_vChildren.begin() + static_cast<std::ptrdiff_t>(m_vFirstChild.back());
        m_vFirstChild.pop_back();
        finished.reserve(static_cast<size_t>(m_vChildren.end() - first));
        for (auto child = first; child != m_vChildren.end(); ++child) {
            finished.pushBack(std::move(*child));
        }
        m_vChildren.erase(first, m_vChildren.end());
        return addValue(std::move(finished));
    }
    bool addValue(JSONNode node) {
        if (m_vOpen.empty()) {
            m_result = std::move(node);
        } else {
            m_vChildren.push_back(std::move(node));
        }
        return true;
    }

    std::vector<JSONNode> m_vOpen;     // the containers being read, outermost first, without children
    std::vector<size_t> m_vFirstChild; // where each open container's children start in m_vChildren
    std::vector<JSONNode> m_vChildren; // the children read so far of every open container, in order
    std::string m_strKey;
    JSONNode m_result;
    size_t m_nFirstByte;
    std::string m_strError;
};

} // namespace

JSONNode::JSONNode(Kind kind, std::string name) : m_strName(std::move(name)), m_eKind(kind) {}

JSONNode::JSONNode(std::string name, bool value) : m_strName(std::move(name)), m_eKind(Kind::Bool) {
    m_bBool = value;
}

JSONNode::JSONNode(std::string name, const char* value)
    : JSONNode(std::move(name), std::string(value ? value : "")) {}

JSONNode::JSONNode(std::string name, std::string value)
    : m_strName(std::move(name)), m_strValue(std::move(value)), m_eKind(Kind::String) {}

JSONNode::JSONNode(std::string name, double value)
    : m_strName(std::move(name)), m_eKind(Kind::Number), m_eNumberKind(NumberKind::Double) {
    m_dDouble = value;
}

JSONNode JSONNode::parse(std::string_view text) {
    std::string ignored;
    return parse(text, ignored);
}

JSONNode JSONNode::parse(std::string_view text, std::string& whyNot) {
    size_t first = 0;
    while (first < text.size() && isJsonSpace(text[first])) {
        ++first;
    }
    if (first == text.size()) {
        whyNot = text.empty() ? "empty" : "only white space";
        return JSONNode();
    }
    if (text[first] != '{' && text[first] != '[') {
        whyNot = "not a JSON object or array (byte " + std::to_string(first) + ")";
        return JSONNode();
    }
    TreeBuilder builder(first);
    const char* begin = text.data() + first;
    const char* end = text.data() + text.size();
    if (!nlohmann::json::sax_parse(begin, end, &builder, nlohmann::json::input_format_t::json, true)) {
        whyNot = builder.getError();
        return JSONNode();
    }
    return builder.takeResult();
}

void JSONNode::pushBack(JSONNode&& child) {
    if (m_eKind == Kind::Null) {
        m_eKind = Kind::Object;
    }
    if (!isContainer()) {
        log("JSONNode: cannot add a child to the scalar node '%s'; make it an object or array first",
            m_strName.c_str());
        return;
    }
    m_vChildren.push_back(std::move(child));
}

const JSONNode* JSONNode::find(std::string_view name) const& {
    if (m_eKind != Kind::Object) {
        return nullptr;
    }
    for (const JSONNode& child : m_vChildren) {
        if (child.m_strName == name) {
            return &child;
        }
    }
    return nullptr;
}

int64_t JSONNode::asInt() const {
    switch (m_eKind) {
    case Kind::Bool:
        return m_bBool ? 1 : 0;
    case Kind::String:
        return leadingNumberAsSigned(m_strValue);
    case Kind::Number:
        switch (m_eNumberKind) {
        case NumberKind::Signed:
            return m_nSigned;
        case NumberKind::Unsigned:
            return m_uUnsigned > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                       ? std::numeric_limits<int64_t>::max()
                       : static_cast<int64_t>(m_uUnsigned);
        case NumberKind::Double:
            return saturateToSigned(m_dDouble);
        }
        break;
    default:
        break;
    }
    return 0;
}

uint64_t JSONNode::asUnsigned() const {
    switch (m_eKind) {
    case Kind::Bool:
        return m_bBool ? 1 : 0;
    case Kind::String:
        return leadingNumberAsUnsigned(m_strValue);
    case Kind::Number:
        switch (m_eNumberKind) {
        case NumberKind::Signed:
            return m_nSigned < 0 ? 0 : static_cast<uint64_t>(m_nSigned);
        case NumberKind::Unsigned:
            return m_uUnsigned;
        case NumberKind::Double:
            return saturateToUnsigned(m_dDouble);
        }
        break;
    default:
        break;
    }
    return 0;
}

double JSONNode::asDouble() const {
    switch (m_eKind) {
    case Kind::Bool:
        return m_bBool ? 1.0 : 0.0;
    case Kind::String:
        return scanLeadingNumber(m_strValue).value;
    case Kind::Number:
        switch (m_eNumberKind) {
        case NumberKind::Signed:
            return static_cast<double>(m_nSigned);
        case NumberKind::Unsigned:
            return static_cast<double>(m_uUnsigned);
        case NumberKind::Double:
            return m_dDouble;
        }
        break;
    default:
        break;
    }
    return 0.0;
}

bool JSONNode::asBool() const {
    switch (m_eKind) {
    case Kind::Bool:
        return m_bBool;
    case Kind::String:
        return m_strValue == "true" || scanLeadingNumber(m_strValue).value != 0.0;
    case Kind::Number:
        switch (m_eNumberKind) {
        case NumberKind::Signed:
            return m_nSigned != 0;
        case NumberKind::Unsigned:
            return m_uUnsigned != 0;
        case NumberKind::Double:
            return m_dDouble != 0.0;
        }
        break;
    default:
        break;
    }
    return false;
}

std::string JSONNode::asString() const {
    switch (m_eKind) {
    case Kind::String:
        return m_strValue;
    case Kind::Bool:
        return m_bBool ? "true" : "false";
    case Kind::Number: {
        std::string text;
        // Reserved first: the writer then makes its room within it, not a kilobyte that the returned
        // text would keep.
        text.reserve(NUMBER_ROOM);
        {
            TextWriter writer(text); // cuts the text to what was written as it goes
            appendNumber(writer);
        }
        return text;
    }
    default:
        return {};
    }
}

JSONNode JSONNode::asArray() const {
    return asContainer(Kind::Array);
}

JSONNode JSONNode::asObject() const {
    return asContainer(Kind::Object);
}

JSONNode JSONNode::asContainer(Kind kind) const {
    JSONNode result(kind, m_strName);
    if (isContainer()) {
        result.m_vChildren = m_vChildren;
    }
    return result;
}

std::string JSONNode::write() const {
    std::string out;
    write(out);
    return out;
}

void JSONNode::write(std::string& out) const {
    TextWriter writer(out);
    writeTo(writer);
}

void JSONNode::writeTo(TextWriter& out) const {
    switch (m_eKind) {
    case Kind::Null:
        out.put("null");
        break;
    case Kind::Bool:
        out.put(m_bBool ? "true" : "false");
        break;
    case Kind::Number:
        appendNumber(out);
        break;
    case Kind::String:
        quoteTo(out, m_strValue);
        break;
    case Kind::Object:
    case Kind::Array: {
        const bool object = m_eKind == Kind::Object;
        out.put(object ? '{' : '[');
        for (size_t i = 0; i < m_vChildren.size(); ++i) {
            if (object) {
                memberNameTo(out, m_vChildren[i].m_strName, i == 0);
            } else if (i > 0) {
                out.put(',');
            }
            m_vChildren[i].writeTo(out);
        }
        out.put(object ? '}' : ']');
        break;
    }
    }
}

void JSONNode::appendNumber(TextWriter& out) const {
    char* const start = out.room(NUMBER_ROOM);
    std::to_chars_result result{start, std::errc()};
    switch (m_eNumberKind) {
    case NumberKind::Signed:
        result = std::to_chars(start, start + NUMBER_ROOM, m_nSigned);
        break;
    case NumberKind::Unsigned:
        result = std::to_chars(start, start + NUMBER_ROOM, m_uUnsigned);
        break;
    case NumberKind::Double:
        if (!std::isfinite(m_dDouble)) {
            out.put("null"); // JSON has no text for infinities and NaN
            return;
        }
        result = std::to_chars(start, start + NUMBER_ROOM, m_dDouble);
        break;
    }
    const std::string_view text(start, static_cast<size_t>(result.ptr - start));
    out.advance(text.size());
    if (m_eNumberKind == NumberKind::Double && text.find_first_of(".e") == std::string_view::npos) {
        out.put(".0"); // keeps a double a double when read back
    }
}

void JSONNode::appendQuoted(std::string& out, std::string_view text) {
    TextWriter writer(out);
    quoteTo(writer, text);
}

void JSONNode::memberNameTo(TextWriter& out, std::string_view name, bool first) {
    // A plain name (every key of a save) is written in one piece; any other is quoted on its own.
    char* const start = out.room(name.size() + 4);
    char* cursor = start;
    if (!first) {
        *cursor++ = ',';
    }
    *cursor++ = '"';
    for (const char c : name) {
        if (!needsNoEscape(static_cast<unsigned char>(c))) {
            out.advance(first ? 0 : 1);
            quoteTo(out, name);
            out.put(':');
            return;
        }
        *cursor++ = c;
    }
    *cursor++ = '"';
    *cursor++ = ':';
    out.advance(static_cast<size_t>(cursor - start));
}

void JSONNode::quoteTo(TextWriter& out, std::string_view text) {
    // Most texts (every key, most values) need no escape: copied as they stand, checked on the way.
    char* const plainStart = out.room(text.size() + 2);
    char* plainCursor = plainStart;
    *plainCursor++ = '"';
    size_t pos = 0;
    while (pos < text.size() && needsNoEscape(static_cast<unsigned char>(text[pos]))) {
        *plainCursor++ = text[pos++];
    }
    if (pos == text.size()) {
        *plainCursor++ = '"';
        out.advance(static_cast<size_t>(plainCursor - plainStart));
        return;
    }
    out.advance(static_cast<size_t>(plainCursor - plainStart));
    // A save quotes a profile text of tens of kilobytes with an escape every few bytes: the rest is
    // written a piece at a time, each into room for its worst case (six bytes a byte, and the padding
    // of the last escape's move; a UTF-8 sequence begun at the piece's end takes at most four).
    static constexpr size_t PIECE = 128; // bytes of `text`
    static_assert(6 * PIECE + sizeof(EscapeText) <= QUOTE_ROOM_AHEAD, "the room asked ahead is announced");
    while (pos < text.size()) {
        const size_t pieceEnd = std::min(text.size(), pos + PIECE);
        char* const start = out.room(6 * PIECE + sizeof(EscapeText));
        char* cursor = start;
        size_t byByteUntil = pos; // bytes before this are quoted one at a time
        while (pos < pieceEnd) {
            if (pos >= byByteUntil && pieceEnd - pos >= 8) {
                if (const size_t left = quoteEightBytes(text.data() + pos, cursor)) {
                    byByteUntil = pos + left;
                } else {
                    pos += 8;
                    continue;
                }
            }
            const unsigned char byte = static_cast<unsigned char>(text[pos]);
            if (const uint8_t length = BYTE_ESCAPES.lengths[byte]) {
                std::memcpy(cursor, BYTE_ESCAPES.texts[byte].data(), sizeof(EscapeText));
                cursor += length;
                ++pos;
                continue;
            }
            size_t consumed = 0;
            const size_t length = utf8SequenceLength(text, pos, consumed);
            if (length == 0) {
                std::memcpy(cursor, "\xEF\xBF\xBD", 3);
                cursor += 3;
                pos += consumed;
            } else {
                std::memcpy(cursor, text.data() + pos, length);
                cursor += length;
                pos += length;
            }
        }
        out.advance(static_cast<size_t>(cursor - start));
    }
    out.put('"');
}

} // namespace engine
