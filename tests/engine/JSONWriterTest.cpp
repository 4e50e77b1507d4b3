#include "engine/json/JSONWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using engine::JSONNode;
using engine::JSONWriter;

namespace {

constexpr int32_t INT32_LOW = std::numeric_limits<int32_t>::min();
constexpr int32_t INT32_HIGH = std::numeric_limits<int32_t>::max();
constexpr uint32_t UINT32_HIGH = std::numeric_limits<uint32_t>::max();

// Texts that quoting treats apart: escapes, control characters, UTF-8 valid and not, a long run.
const std::string AWKWARD =
    std::string("q\"b\\s\x01\x1f\t\n\xE4\xB8\xAD\xFF\x80z", 15) + std::string(300, 'p');

// The document below as the tree that held it before the writer.
JSONNode documentAsTree() {
    JSONNode document = JSONNode::makeObject();
    document.pushBack(JSONNode("low", INT32_LOW));
    document.pushBack(JSONNode("high", INT32_HIGH));
    document.pushBack(JSONNode("mask", UINT32_HIGH));
    document.pushBack(JSONNode("on", true));
    document.pushBack(JSONNode("off", false));
    document.pushBack(JSONNode("empty", std::string()));
    document.pushBack(JSONNode(AWKWARD, AWKWARD));
    document.pushBack(JSONNode::makeArray("none"));
    JSONNode columns = JSONNode::makeArray("columns");
    JSONNode column = JSONNode::makeArray();
    JSONNode item = JSONNode::makeObject();
    item.pushBack(JSONNode("n", -1));
    column.pushBack(item);
    column.pushBack(JSONNode::makeObject());
    columns.pushBack(column);
    columns.pushBack(JSONNode::makeArray());
    columns.pushBack(JSONNode("", 7));
    columns.pushBack(JSONNode("", std::string("s")));
    document.pushBack(columns);
    JSONNode inner = JSONNode::makeObject("inner");
    inner.pushBack(JSONNode("t", true));
    inner.pushBack(JSONNode::makeArray()); // unnamed inside an object: an empty name
    inner.pushBack(JSONNode::makeObject());
    document.pushBack(inner);
    return document;
}

void writeDocument(JSONWriter& out) {
    out.beginObject();
    out.value("low", INT32_LOW);
    out.value("high", INT32_HIGH);
    out.value("mask", UINT32_HIGH);
    out.value("on", true);
    out.value("off", false);
    out.value("empty", std::string_view());
    out.value(AWKWARD, AWKWARD);
    out.beginArray("none");
    out.endArray();
    out.beginArray("columns");
    out.beginArray("ignored: inside an array");
    out.beginObject();
    out.value("n", -1);
    out.endObject();
    out.beginObject();
    out.endObject();
    out.endArray();
    out.beginArray();
    out.endArray();
    out.value("", 7);
    out.value("", std::string_view("s"));
    out.endArray();
    const JSONWriter::Name inner("inner"); // a name kept for many writes serves alike
    out.beginObject(inner);
    out.value("t", true);
    out.beginArray();
    out.endArray();
    out.beginObject();
    out.endObject();
    out.endObject();
    out.endObject();
}

} // namespace

TEST(JSONWriter, WritesTheTextOfTheSameTree) {
    std::string text = "kept:";
    {
        JSONWriter out(text);
        writeDocument(out);
    }
    EXPECT_EQ(text, "kept:" + documentAsTree().write());
}

TEST(JSONWriter, GivesTheTreeOfWhatItWrote) {
    const JSONNode tree = JSONWriter::toNode(writeDocument);
    EXPECT_EQ(tree.write(), documentAsTree().write());
    ASSERT_NE(tree.find("mask"), nullptr);
    EXPECT_EQ(tree.find("mask")->asUnsigned(), UINT32_HIGH);
}
