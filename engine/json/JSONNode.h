#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class TextWriter;

// A small, copyable JSON tree: every node has a kind, a name (its key inside an object, empty
// elsewhere), a value and an ordered list of children. Objects keep every member in the order it was
// added or parsed, duplicates included; look-ups by name find the first one.
//
// Conversions: every node can be read as every kind. The table below is the whole rule; the tests
// hold a row for each cell.
//
// clang-format off
//   read as ->   | asInt / asUnsigned         | asDouble         | asBool              | asString               | asArray / asObject
//   -------------+----------------------------+------------------+---------------------+------------------------+-----------------------------
//   null         | 0                          | 0.0              | false               | ""                     | empty node of that kind
//   object       | 0                          | 0.0              | false               | ""                     | the children (asArray: an
//   array        | 0                          | 0.0              | false               | ""                     |   array of them), name kept
//   bool         | 1 or 0                     | 1.0 or 0.0       | the value           | "true" or "false"      | empty node of that kind
//   signed int   | the value, saturated       | the value        | value != 0          | its compact JSON text  | empty node of that kind
//   unsigned int | the value, saturated       | the value        | value != 0          | its compact JSON text  | empty node of that kind
//   double       | truncated, then saturated  | the value        | value != 0          | its compact JSON text  | empty node of that kind
//   string       | its leading number, else 0 | leading number,  | "true", or leading  | the text itself        | empty node of that kind
//                |   (as the number rows say) |   else 0.0       |   number != 0       |                        |
// clang-format on
//
// "Saturated" clamps to the range of the result (int64_t or uint64_t; NaN reads as 0). A string's
// leading number: white space skipped, then an optional sign, digits, an optional fraction and an
// optional exponent ("12abc" is 12, " -3.5e1x" is -35.0, "abc", "" and "0x10" are 0). A converted
// container keeps the node's name and its children, names included.
//
// Parsing never throws: a text that is not one JSON object or array, with nothing around it but JSON
// white space (space, tab, line feed, carriage return), gives a null node. Writing never throws:
// compact text (no white space), numbers exactly as held (unsigned numbers as unsigned), strings
// escaped, valid UTF-8 kept, every invalid UTF-8 sequence replaced by U+FFFD.
//
// Plain value type; no thread-safety beyond that of std::vector and std::string.
class JSONNode {
public:
    enum class Kind : uint8_t { Null, Object, Array, Number, Bool, String };
    // What a Number node holds.
    enum class NumberKind : uint8_t { Signed, Unsigned, Double };

    // Deeper documents are rejected by `parse` (null node): a hostile answer must not exhaust the stack.
    static constexpr size_t MAX_PARSE_DEPTH = 512;

    // construction
    JSONNode() = default; // null, unnamed
    explicit JSONNode(Kind kind, std::string name = {});
    JSONNode(std::string name, bool value);
    JSONNode(std::string name, const char* value);
    JSONNode(std::string name, std::string value);
    JSONNode(std::string name, double value);
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    JSONNode(std::string name, T value) : m_strName(std::move(name)), m_eKind(Kind::Number) {
        if constexpr (std::is_signed_v<T>) {
            m_eNumberKind = NumberKind::Signed;
            m_nSigned = value;
        } else {
            m_eNumberKind = NumberKind::Unsigned;
            m_uUnsigned = value;
        }
    }
    static JSONNode makeObject(std::string name = {}) { return JSONNode(Kind::Object, std::move(name)); }
    static JSONNode makeArray(std::string name = {}) { return JSONNode(Kind::Array, std::move(name)); }

    // Parses `text` (see the class comment). Never throws.
    static JSONNode parse(std::string_view text);
    // The same, and when the text is rejected `whyNot` says why, with the byte offset (from 0) where
    // it went wrong: "invalid UTF-8 at byte 8", "invalid JSON at byte 9: unexpected '}'", ...
    // Untouched on success.
    static JSONNode parse(std::string_view text, std::string& whyNot);

    // identity
    Kind getKind() const { return m_eKind; }
    NumberKind getNumberKind() const { return m_eNumberKind; }
    bool isNull() const { return m_eKind == Kind::Null; }
    bool isContainer() const { return m_eKind == Kind::Object || m_eKind == Kind::Array; }
    const std::string& getName() const { return m_strName; }
    void setName(std::string name) { m_strName = std::move(name); }

    // children (objects and arrays; every other kind has none)
    size_t size() const { return m_vChildren.size(); }
    bool empty() const { return m_vChildren.empty(); }
    // Appends a child. A null node becomes an object first; other scalars take no children (the child
    // is dropped and one line is logged).
    void pushBack(JSONNode&& child);
    void pushBack(const JSONNode& child) { pushBack(JSONNode(child)); }
    // Makes room for `count` children, so that a writer that knows how many it adds grows the list once.
    void reserve(size_t count) { m_vChildren.reserve(count); }
    const JSONNode& at(size_t index) const { return m_vChildren.at(index); }
    // The first member named exactly `name`, or null when this is not an object or has no such member.
    // The pointer stays valid until this node's children change or the node goes; a temporary node
    // (`parse(text).find(...)`) would leave it dangling, so that does not compile.
    const JSONNode* find(std::string_view name) const&;
    const JSONNode* find(std::string_view name) const&& = delete;
    std::vector<JSONNode>::const_iterator begin() const { return m_vChildren.begin(); }
    std::vector<JSONNode>::const_iterator end() const { return m_vChildren.end(); }

    // conversions (see the table)
    int64_t asInt() const;
    uint64_t asUnsigned() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    JSONNode asArray() const;
    JSONNode asObject() const;

    // writing
    // Compact JSON text of this node; the node's own name is not written.
    std::string write() const;
    // The same text appended to `out` (a writer that reserved room for it avoids the growth).
    void write(std::string& out) const;
    // Appends `text` to `out` as a quoted JSON string, escaped as `write` does.
    static void appendQuoted(std::string& out, std::string_view text);
    // The same through a writer, for a text made of many quoted pieces (a store's file).
    static void quoteTo(TextWriter& out, std::string_view text);
    // The room `quoteTo` asks for ahead of what it writes (the worst case of the piece it quotes): a
    // text reserved for the quoted texts and this much more never grows while they are quoted.
    static constexpr size_t QUOTE_ROOM_AHEAD = 800;

private:
    JSONNode asContainer(Kind kind) const;
    void writeTo(TextWriter& out) const;
    void appendNumber(TextWriter& out) const;
    // A member's start inside an object: a comma unless it is the first, the quoted name, a colon.
    static void memberNameTo(TextWriter& out, std::string_view name, bool first);

    std::string m_strName;
    std::string m_strValue; // String nodes
    std::vector<JSONNode> m_vChildren;
    union {
        int64_t m_nSigned = 0;
        uint64_t m_uUnsigned;
        double m_dDouble;
        bool m_bBool;
    };
    Kind m_eKind = Kind::Null;
    NumberKind m_eNumberKind = NumberKind::Signed;
};

} // namespace engine
