#include "engine/json/JSONWriter.h"

#include <charconv>

namespace engine {

namespace {
constexpr size_t NUMBER_ROOM = 24; // the longest 64-bit integer and its sign
} // namespace

JSONWriter::Name::Name(std::string_view name) : m_strMember(",") {
    JSONNode::appendQuoted(m_strMember, name);
    m_strMember += ':';
}

void JSONWriter::beginElement(const Name& name) {
    if (m_strOpen.empty()) {
        return;
    }
    const bool first = m_bFirst;
    m_bFirst = false;
    if (m_strOpen.back() == '{') {
        m_text.put(std::string_view(name.m_strMember).substr(first ? 1 : 0));
    } else if (!first) {
        m_text.put(',');
    }
}

void JSONWriter::beginElement() {
    if (m_strOpen.empty()) {
        return;
    }
    const bool first = m_bFirst;
    m_bFirst = false;
    if (m_strOpen.back() == '{') {
        m_text.put(first ? "\"\":" : ",\"\":");
    } else if (!first) {
        m_text.put(',');
    }
}

void JSONWriter::beginObject() {
    beginElement();
    m_text.put('{');
    m_strOpen.push_back('{');
    m_bFirst = true;
}

void JSONWriter::beginObject(const Name& name) {
    beginElement(name);
    m_text.put('{');
    m_strOpen.push_back('{');
    m_bFirst = true;
}

void JSONWriter::endObject() {
    m_text.put('}');
    m_strOpen.pop_back();
    m_bFirst = false;
}

void JSONWriter::beginArray() {
    beginElement();
    m_text.put('[');
    m_strOpen.push_back('[');
    m_bFirst = true;
}

void JSONWriter::beginArray(const Name& name) {
    beginElement(name);
    m_text.put('[');
    m_strOpen.push_back('[');
    m_bFirst = true;
}

void JSONWriter::endArray() {
    m_text.put(']');
    m_strOpen.pop_back();
    m_bFirst = false;
}

template <typename Number> void JSONWriter::number(const Name& name, Number value) {
    beginElement(name);
    char* const start = m_text.room(NUMBER_ROOM);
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
        JSONWriter writer(text);
        write(writer);
    }
    return JSONNode::parse(text);
}

} // namespace engine
