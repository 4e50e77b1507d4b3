/*
 * Parses short literal JSON texts with JSONNode::parse and checks what the JSONHelper opt
 * functions read from the resulting nodes. Lookups go by key among the members of an object: an
 * absent member gives the caller's default, or an empty text or node where no default is passed,
 * while a present member of another kind is converted. Each test builds its own nodes, so none
 * depends on another having run.
 */
#include "game/services/JSONHelper.h"

#include <gtest/gtest.h>

namespace {

using engine::JSONNode;

TEST(JSONHelper, OptIntTakesTheDefaultOnlyWhenTheMemberIsAbsent) {
    const JSONNode doc = JSONNode::parse(
        R"({"_4":3,"b":true,"f":false,"s":"12abc","d":-7.9,"u":4294967295,"big":8589934593,"n":null,"_4":9})");
    struct Case {
        const char* key;
        int32_t expected;
    };
    const Case cases[] = {
        {"_4", 3},                                             // the first of two members counts
        {"_5", -5},                                            // absent
        {"b", 1},   {"f", 0}, {"s", 12}, {"d", -7}, {"u", -1}, // low 32 bits of the unsigned number
        {"big", 1},                                            // 2^33 + 1
        {"n", 0},
    };
    // The default -5 is expected for "_5" alone, so a default wrongly taken for any other key
    // shows up. "12abc" yields its leading digits, -7.9 drops its fraction, and a present null
    // counts as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(JSONHelper::optInt(doc, c.key, -5), c.expected);
        // optLong is held to the same 32-bit results: "big" must give 1 here too, not 8589934593.
        EXPECT_EQ(JSONHelper::optLong(doc, c.key, -5), c.expected);
    }
}

TEST(JSONHelper, NonObjectNodesHaveNoMembers) {
    // The first array holds an object with "_4", yet the lookup must not descend into it.
    for (const char* text : {R"([{"_4":3}])", "[]", "not json", R"("_4")"}) {
        SCOPED_TRACE(text);
        const JSONNode node = JSONNode::parse(text);
        EXPECT_EQ(JSONHelper::optInt(node, "_4", 8), 8);
        EXPECT_TRUE(JSONHelper::optBool(node, "_4", true));
        EXPECT_FLOAT_EQ(JSONHelper::optFloat(node, "_4", 1.5f), 1.5f);
        EXPECT_EQ(JSONHelper::optString(node, "_4"), "");
        EXPECT_TRUE(JSONHelper::optArray(node, "_4").empty());
    }
    // A node's own name is not a member, so the number named "x" still gives the default 8.
    EXPECT_EQ(JSONHelper::optInt(JSONNode("x", 5), "x", 8), 8);
}

TEST(JSONHelper, OtherKindsAreConvertedNotDefaulted) {
    const JSONNode doc =
        JSONNode::parse(R"({"i":0,"one":1,"s":"true","t":"x","d":2.5,"num":42,"str":"a\"b"})");
    // Each default in the optBool checks is the opposite of the expected result, so falling back
    // to it would fail.
    EXPECT_FALSE(JSONHelper::optBool(doc, "i", true));
    EXPECT_TRUE(JSONHelper::optBool(doc, "one", false));
    EXPECT_TRUE(JSONHelper::optBool(doc, "s", false));
    EXPECT_FALSE(JSONHelper::optBool(doc, "t", true));
    EXPECT_FLOAT_EQ(JSONHelper::optFloat(doc, "d", 0.f), 2.5f);
    EXPECT_FLOAT_EQ(JSONHelper::optFloat(doc, "num", 0.f), 42.f);
    EXPECT_EQ(JSONHelper::optString(doc, "num"), "42");
    EXPECT_EQ(JSONHelper::optString(doc, "str"), "a\"b");
    EXPECT_EQ(JSONHelper::optString(doc, "absent"), "");
}

TEST(JSONHelper, ArraysAndNodes) {
    const JSONNode doc = JSONNode::parse(R"({"a":[1,2],"o":{"x":1},"n":5})");
    const JSONNode array = JSONHelper::optArray(doc, "a");
    EXPECT_EQ(array.getKind(), JSONNode::Kind::Array);
    EXPECT_EQ(array.size(), 2u);
    EXPECT_EQ(JSONHelper::optArray(doc, "o").size(), 1u); // an object converts keeping its children
    EXPECT_TRUE(JSONHelper::optArray(doc, "n").empty());
    // A missing array comes back as an empty object, so callers should test empty() and not the
    // kind.
    const JSONNode absent = JSONHelper::optArray(doc, "missing");
    EXPECT_EQ(absent.getKind(), JSONNode::Kind::Object);
    EXPECT_TRUE(absent.empty());

    EXPECT_EQ(JSONHelper::optInt(JSONHelper::optNode(doc, "o"), "x", 0), 1);
    EXPECT_EQ(JSONHelper::optNode(doc, "missing").getKind(), JSONNode::Kind::Object);

    EXPECT_EQ(JSONHelper::optFirstJSONNode(JSONNode::parse(R"([{"x":4},{"x":5}])")).getKind(),
              JSONNode::Kind::Object);
    EXPECT_EQ(
        JSONHelper::optInt(JSONHelper::optFirstJSONNode(JSONNode::parse(R"([{"x":4},{"x":5}])")), "x", 0), 4);
    // With no first child the result is a null node, unlike optNode, which gives an object for a
    // missing key.
    EXPECT_TRUE(JSONHelper::optFirstJSONNode(JSONNode::parse("{}")).isNull());
    EXPECT_TRUE(JSONHelper::optFirstJSONNode(JSONNode("n", 3)).isNull());
}

} // namespace
