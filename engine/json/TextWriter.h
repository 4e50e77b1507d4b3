#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace engine {

// Appends to a string through a cursor, for writers that add many short pieces (a JSON text): room is
// made a kilobyte or more at a time (a resize's zero fill costs less than an append call per piece),
// and the string is cut back to what was written when the writer goes. While a writer is alive the
// string holds that room past the written text; use it only through the writer. Not thread-safe.
class TextWriter {
public:
    explicit TextWriter(std::string& out) : m_out(out), m_uUsed(out.size()) {}
    ~TextWriter() { m_out.resize(m_uUsed); }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // At least `count` writable bytes after the written text; `advance` then counts those written.
    char* room(size_t count) {
        if (m_out.size() - m_uUsed < count) {
            grow(count);
        }
        return m_out.data() + m_uUsed;
    }
    void advance(size_t count) { m_uUsed += count; }

    void put(char c) {
        *room(1) = c;
        ++m_uUsed;
    }
    void put(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        m_uUsed += text.size();
    }

private:
    static constexpr size_t SLACK = 1024; // bytes of room made beyond a request

    void grow(size_t count) {
        const size_t needed = m_uUsed + count;
        // Within the capacity a little at a time, never past it (the caller may have reserved it for
        // this text); beyond it, twice the capacity, as the string would grow.
        const size_t capacity = m_out.capacity();
        m_out.resize(needed <= capacity ? std::min(capacity, needed + SLACK)
                                        : std::max(needed + SLACK, 2 * capacity));
    }

    std::string& m_out;
    size_t m_uUsed; // bytes of m_out written
};

} // namespace engine
