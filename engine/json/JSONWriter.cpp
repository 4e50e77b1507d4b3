#include "engine/json/JSONWriter.h"

#include <charconv>

namespace engine {

namespace {
constexpr size_t NUMBER_ROOM = 24; // the longest 64-bit integer and its sign
} // namespace

void JSONWriter::beginElement(std::string_view name) {
    if (m_strOpen.empty()) {
        return;
    }
    const bool first = m_bFirst;
    m_bFirst = false;
    if (m_strOpen.back() == '{') {
        JSONNode::memberNameTo(m_text, name, first);
    } else if (!first) {
        m_text.put(',');
    }
}

void JSONWriter::beginObject(std::string_view name) {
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

void JSONWriter::beginArray(std::string_view name) {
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

template <typename Number> void JSONWriter::number(std::string_view name, Number value) {
    beginElement(name);
    char* const start = m_text.room(NUMBER_ROOM);
    const std::to_chars_result result = std::to_chars(start, start + NUMBER_ROOM, value);
    m_text.advance(static_cast<size_t>(result.ptr - start));
}

void JSONWriter::value(std::string_view name, int32_t number) {
    this->number(name, number);
}

void JSONWriter::value(std::string_view name, uint32_t number) {
    this->number(name, number);
}

void JSONWriter::value(std::string_view name, bool flag) {
    beginElement(name);
    m_text.put(flag ? "true" : "false");
}

void JSONWriter::value(std::string_view name, std::string_view text) {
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
