/*
 * Builds compact JSON straight into the caller's string through one TextWriter cursor. Each value
 * or container first goes through beginElement, which writes the comma and, inside an object, the
 * name. The only context kept is a stack of open brackets and a first-element flag, so begin and
 * end calls must pair up; nothing here checks that they do.
 */
#include "engine/json/JSONWriter.h"

#include <charconv>
#include <cstring>
#include <type_traits>

namespace engine {

namespace {
constexpr size_t NUMBER_ROOM = 24; // the longest 64-bit integer and its sign
} // namespace

JSONWriter::Name::Name(std::string_view name) : m_strMember(",") {
    JSONNode::appendQuoted(m_strMember, name);
    m_strMember += ':';
    if (m_strMember.size() <= SHORT) {
        std::memcpy(m_aShort, m_strMember.data(), m_strMember.size());
    }
}

void JSONWriter::beginElement(const Name& name) {
    const bool first = m_bFirst;
    m_bFirst = false;
    if (m_cInnermost == '{') {
        const size_t skip = first ? 1 : 0;
        const size_t length = name.m_strMember.size() - skip;
        if (name.m_strMember.size() <= Name::SHORT) {
            // Copies a fixed 16 bytes but counts only the real ones: the name hp is stored as
            // ,"hp": (6 bytes), and as a first member it skips the comma and counts 5. Later
            // pieces overwrite the padding, or the writer's end cuts it off.
            std::memcpy(m_text.room(Name::SHORT), name.m_aShort + skip, Name::SHORT);
            m_text.advance(length);
        } else {
            m_text.put(std::string_view(name.m_strMember).substr(skip));
        }
    } else if (m_cInnermost == '[' && !first) {
        m_text.put(',');
    }
}

void JSONWriter::beginElement() {
    if (m_cInnermost == 0) {
        return;
    }
    const bool first = m_bFirst;
    m_bFirst = false;
    if (m_cInnermost == '{') {
        m_text.put(first ? "\"\":" : ",\"\":");
    } else if (!first) {
        m_text.put(',');
    }
}

void JSONWriter::open(char bracket) {
    m_strOpen.push_back(bracket);
    m_cInnermost = bracket;
    m_bFirst = true;
}

void JSONWriter::close() {
    m_strOpen.pop_back();
    m_cInnermost = m_strOpen.empty() ? 0 : m_strOpen.back();
    // The container just closed was itself an element of the one around it, so the next element
    // there needs a comma.
    m_bFirst = false;
}

void JSONWriter::beginObject() {
    beginElement();
    m_text.put('{');
    open('{');
}

void JSONWriter::beginObject(const Name& name) {
    beginElement(name);
    m_text.put('{');
    open('{');
}

void JSONWriter::endObject() {
    m_text.put('}');
    close();
}

void JSONWriter::beginArray() {
    beginElement();
    m_text.put('[');
    open('[');
}

void JSONWriter::beginArray(const Name& name) {
    beginElement(name);
    m_text.put('[');
    open('[');
}

void JSONWriter::endArray() {
    m_text.put(']');
    close();
}

// The unsigned cast makes a negative value huge, so -3 misses the one-digit path and goes to
// to_chars. That cannot run out of room: -2147483648 takes 11 of the 24 bytes.
template <typename Number> void JSONWriter::number(const Name& name, Number value) {
    beginElement(name);
    char* const start = m_text.room(NUMBER_ROOM);
    // Most numbers of a save (counts, levels, kinds) are one digit.
    if (static_cast<std::make_unsigned_t<Number>>(value) < 10) {
        *start = static_cast<char>('0' + value);
        m_text.advance(1);
        return;
    }
    const std::to_chars_result result = std::to_chars(start, start + NUMBER_ROOM, value);
    m_text.advance(static_cast<size_t>(result.ptr - start));
}

void JSONWriter::value(const Name& name, int32_t number) {
    this->number(name, number);
}

void JSONWriter::value(const Name& name, uint32_t number) {
    this->number(name, number);
}

void JSONWriter::value(const Name& name, bool flag) {
    beginElement(name);
    m_text.put(flag ? "true" : "false");
}

void JSONWriter::value(const Name& name, std::string_view text) {
    beginElement(name);
    JSONNode::quoteTo(m_text, text);
}

JSONNode JSONWriter::toNode(const std::function<void(JSONWriter&)>& write) {
    std::string text;
    {
        // The inner scope ends the writer before the parse: its destructor trims the spare room,
        // whose zero bytes would make the text invalid JSON.
        JSONWriter writer(text);
        write(writer);
    }
    return JSONNode::parse(text);
}

} // namespace engine
