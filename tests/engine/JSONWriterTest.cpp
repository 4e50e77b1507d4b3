/*
 * Holds JSONWriter, which appends JSON text to a string as calls arrive, to the output of the
 * JSONNode tree. documentAsTree and writeDocument describe the same document in the two styles and
 * must be changed together, in the same order, because the texts are compared byte for byte.
 * writeDocument also goes through toNode, so one function serves both the text and the tree. The
 * last test makes the same comparison for names prepared once as JSONWriter::Name and used for
 * many writes.
 */
#include "engine/json/JSONWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using engine::JSONNode;
using engine::JSONWriter;

namespace {

// The lowest value matters most: its magnitude does not fit an int32_t, so writing digits by
// simply negating the number would overflow.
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
    // Used as name and as value, since both have to be quoted and escaped.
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

// Each begin call is matched by its end call, and commas are left to the writer. A member added
// here needs its counterpart in documentAsTree at the same place.
void writeDocument(JSONWriter& out) {
    out.beginObject();
    out.value("low", INT32_LOW);
    out.value("high", INT32_HIGH);
    out.value("mask", UINT32_HIGH);
    out.value("on", true);
    out.value("off", false);
    // A default string_view has a null data pointer and length 0. It must be written as an empty
    // string, as the tree does with std::string().
    out.value("empty", std::string_view());
    out.value(AWKWARD, AWKWARD);
    out.beginArray("none");
    out.endArray();
    out.beginArray("columns");
    // Elements of an array have no names, so this one must not appear in the text. The tree's
    // counterpart is an unnamed array.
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
    // In an object even an unnamed child needs a key, so this one and the object after it are both
    // written under "".
    out.beginArray();
    out.endArray();
    out.beginObject();
    out.endObject();
    out.endObject();
    out.endObject();
}

} // namespace

TEST(JSONWriter, WritesTheTextOfTheSameTree) {
    // Text already in the string must stay in front of what the writer adds.
    std::string text = "kept:";
    {
        // The block ends the writer's life before the text is compared, so bytes handed over as
        // late as its destruction would still count.
        JSONWriter out(text);
        writeDocument(out);
    }
    EXPECT_EQ(text, "kept:" + documentAsTree().write());
}

TEST(JSONWriter, GivesTheTreeOfWhatItWrote) {
    const JSONNode tree = JSONWriter::toNode(writeDocument);
    EXPECT_EQ(tree.write(), documentAsTree().write());
    ASSERT_NE(tree.find("mask"), nullptr);
    // Guards against the mask turning into -1 on its way into the tree.
    EXPECT_EQ(tree.find("mask")->asUnsigned(), UINT32_HIGH);
}

TEST(JSONWriter, KeptNamesWriteTheTextOfTheTreeAtEveryLengthAndEscape) {
    // Member texts of 15, 16 and 17 bytes (a kept short name is copied in one fixed move), escapes
    // that lengthen a name past that, UTF-8 and the empty name; each written first and after another.
    const std::string names[] = {
        "",
        "_1",
        "elevenchars",
        "twelvechars_",
        "thirteenchar_",
        "a\"b\\c",
        std::string("\x01\x1f", 2),
        "\xE4\xB8\xAD",
        "nine\"\"\"\"",
        std::string(40, 'n'),
    };
    // Covers one and two digits, both signs and the two limits. The first number is written
    // without a comma in front and the others after one, so each name is tried in both positions.
    const int32_t numbers[] = {0, 9, 10, -1, -9, 99, INT32_LOW, INT32_HIGH};
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::Message() << "name \"" << name << "\"");
        // Made once and used for every write below, in the object, as a container's name and
        // inside the containers, so no use may alter it.
        const JSONWriter::Name kept(name);
        JSONNode tree = JSONNode::makeObject();
        std::string text;
        {
            JSONWriter out(text);
            out.beginObject();
            for (const int32_t number : numbers) {
                out.value(kept, number);
                tree.pushBack(JSONNode(name, number));
            }
            out.value(kept, UINT32_HIGH);
            tree.pushBack(JSONNode(name, UINT32_HIGH));
            out.value(kept, 7u);
            tree.pushBack(JSONNode(name, 7u));
            out.value(kept, true);
            tree.pushBack(JSONNode(name, true));
            out.value(kept, std::string_view(name));
            tree.pushBack(JSONNode(name, name));
            out.beginArray(kept);
            // Inside the array the kept name must be dropped, hence the empty name on the tree's
            // side. In the object further down the same name is written.
            out.value(kept, 3);
            out.endArray();
            JSONNode array = JSONNode::makeArray(name);
            array.pushBack(JSONNode("", 3));
            tree.pushBack(array);
            out.beginObject(kept);
            out.value(kept, 4);
            out.endObject();
            JSONNode object = JSONNode::makeObject(name);
            object.pushBack(JSONNode(name, 4));
            tree.pushBack(object);
            out.endObject();
        }
        EXPECT_EQ(text, tree.write());
    }
}
