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
// held, strings escaped alike). A name is written only for a value or container inside an object,
// where one written without a name has the empty name. The containers must be closed in order before
// the writer goes. Not thread-safe.
class JSONWriter {
public:
    // A member's name quoted once. A plain text serves as a name; a writer that writes the same names
    // many times (a save's keys) keeps them in these instead.
    class Name {
    public:
        Name(std::string_view name); // implicit: a text is a name
        Name(const char* name) : Name(std::string_view(name)) {}
        Name(const std::string& name) : Name(std::string_view(name)) {}

    private:
        friend class JSONWriter;
        static constexpr size_t SHORT = 16; // bytes of a member text copied in one fixed move

        std::string m_strMember; // a comma, the quoted name and a colon
        // The member text padded with zeros when it has at most SHORT bytes (every key of a save): one
        // byte more, so that the text after the comma is SHORT readable bytes too.
        char m_aShort[SHORT + 1] = {};
    };

    // Appends to `out`.
    explicit JSONWriter(std::string& out) : m_text(out) {}
    JSONWriter(const JSONWriter&) = delete;
    JSONWriter& operator=(const JSONWriter&) = delete;

    void beginObject();
    void beginObject(const Name& name);
    void endObject();
    void beginArray();
    void beginArray(const Name& name);
    void endArray();

    void value(const Name& name, int32_t number);
    void value(const Name& name, uint32_t number);
    void value(const Name& name, bool flag);
    void value(const Name& name, std::string_view text);
    void value(const Name& name, const char* text) { value(name, std::string_view(text)); }

    // The tree of the text that `write` writes into a writer: for callers that want a node.
    static JSONNode toNode(const std::function<void(JSONWriter&)>& write);

private:
    // The comma before an element after the first, and the name inside an object (empty when the
    // element has none, as a tree writes it).
    void beginElement(const Name& name);
    void beginElement();
    void open(char bracket);
    void close();
    template <typename Number> void number(const Name& name, Number value);

    TextWriter m_text;
    std::string m_strOpen; // the open containers' opening brackets, the innermost last
    char m_cInnermost = 0; // the innermost open container's bracket; 0 outside any
    bool m_bFirst = true;  // nothing written yet in the innermost container
};

} // namespace engine
