#pragma once

#include "engine/json/JSONNode.h"
#include "engine/json/TextWriter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Writes a JSON text straight into a string, without building a tree: the same compact text that
// `JSONNode::write` gives for the tree the calls describe (members in the order written, numbers as
// held, strings escaped alike). A name is written only for a value or container inside an object.
// The containers must be closed in order before the writer goes. Not thread-safe.
class JSONWriter {
public:
    // Appends to `out`.
    explicit JSONWriter(std::string& out) : m_text(out) {}
    JSONWriter(const JSONWriter&) = delete;
    JSONWriter& operator=(const JSONWriter&) = delete;

    void beginObject(std::string_view name = {});
    void endObject();
    void beginArray(std::string_view name = {});
    void endArray();

    void value(std::string_view name, int32_t number);
    void value(std::string_view name, uint32_t number);
    void value(std::string_view name, bool flag);
    void value(std::string_view name, std::string_view text);

    // The tree of the text that `write` writes into a writer: for callers that want a node.
    static JSONNode toNode(const std::function<void(JSONWriter&)>& write);

private:
    // The comma before an element after the first, and the name inside an object.
    void beginElement(std::string_view name);
    template <typename Number> void number(std::string_view name, Number value);

    TextWriter m_text;
    std::string m_strOpen; // the open containers' opening brackets, the innermost last
    bool m_bFirst = true;  // nothing written yet in the innermost container
};

} // namespace engine
