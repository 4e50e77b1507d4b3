/*
 * Pins down what JSONNode does as seen from outside: how each kind converts to the others, how
 * containers grow and are searched, which texts parse and why others are refused, and the exact
 * bytes written. Many tests are tables run by one loop, with SCOPED_TRACE naming the failing row,
 * so a new case is usually just a new row. A refused parse gives a null node rather than an
 * exception, which is why the tests check the kind before they look inside. Several tests feed
 * written text back to parse, so the writer and the parser are held to each other.
 */
#include "engine/json/JSONNode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

using engine::JSONNode;
using Kind = JSONNode::Kind;

namespace {

// The container's own name "o" is there so that a test can see it survive a conversion. The second
// child is a string, so a conversion that kept just numbers would show.
JSONNode objectWithTwoChildren() {
    JSONNode object = JSONNode::makeObject("o");
    object.pushBack(JSONNode("a", 1));
    object.pushBack(JSONNode("b", "x"));
    return object;
}

// Same values as the object above but with unnamed children, so both containers must report two
// children after either conversion.
JSONNode arrayWithTwoChildren() {
    JSONNode array = JSONNode::makeArray("o");
    array.pushBack(JSONNode("", 1));
    array.pushBack(JSONNode("", "x"));
    return array;
}

// One input node and the result expected from each conversion. A row states every result, even the
// ones that look obvious, so a change to one conversion cannot slip through for a kind nobody
// thought of.
struct ConversionRow {
    const char* label;
    JSONNode node;
    int64_t asInt;
    uint64_t asUnsigned;
    double asDouble;
    bool asBool;
    const char* asString;
    size_t containerChildren; // children of asArray() and asObject()
};

// The ends of the 64-bit ranges, which are also the results expected when a number is too large or
// too small for the integer asked for.
constexpr int64_t INT_MAX64 = std::numeric_limits<int64_t>::max();
constexpr int64_t INT_MIN64 = std::numeric_limits<int64_t>::min();
constexpr uint64_t UINT_MAX64 = std::numeric_limits<uint64_t>::max();

} // namespace

// One row per kind (and per interesting value) of the conversion table in JSONNode.h.
TEST(JSONNode, ConvertsEveryKindAsTheTableSays) {
    // Rules the rows fix: fractions are cut towards zero (-2.75 gives -2), out-of-range numbers
    // stop at the nearest limit (1e300 gives INT_MAX64), and negatives become 0 when read as
    // unsigned. A string counts by its longest leading number, so " -3.5e1x" is -35 and "0x10" is
    // 0. Truth is not taken from the integer: 0.25 is true although asInt gives 0, and the string
    // "true" is true although its number is 0.
    const ConversionRow rows[] = {
        {"null", JSONNode(), 0, 0, 0.0, false, "", 0},
        {"object", objectWithTwoChildren(), 0, 0, 0.0, false, "", 2},
        {"array", arrayWithTwoChildren(), 0, 0, 0.0, false, "", 2},
        {"empty object", JSONNode::makeObject(), 0, 0, 0.0, false, "", 0},
        {"true", JSONNode("", true), 1, 1, 1.0, true, "true", 0},
        {"false", JSONNode("", false), 0, 0, 0.0, false, "false", 0},
        {"signed", JSONNode("", -42), -42, 0, -42.0, true, "-42", 0},
        {"signed zero", JSONNode("", 0), 0, 0, 0.0, false, "0", 0},
        {"unsigned 32-bit max", JSONNode("", 4294967295u), 4294967295, 4294967295u, 4294967295.0, true,
         "4294967295", 0},
        {"unsigned above int64", JSONNode("", UINT_MAX64), INT_MAX64, UINT_MAX64, 18446744073709551616.0,
         true, "18446744073709551615", 0},
        {"double", JSONNode("", 2.75), 2, 2, 2.75, true, "2.75", 0},
        {"negative double", JSONNode("", -2.75), -2, 0, -2.75, true, "-2.75", 0},
        {"whole double", JSONNode("", 3.0), 3, 3, 3.0, true, "3.0", 0},
        {"small double", JSONNode("", 0.25), 0, 0, 0.25, true, "0.25", 0},
        {"huge double", JSONNode("", 1e300), INT_MAX64, UINT_MAX64, 1e300, true, "1e+300", 0},
        {"huge negative double", JSONNode("", -1e300), INT_MIN64, 0, -1e300, true, "-1e+300", 0},
        {"NaN", JSONNode("", std::nan("")), 0, 0, std::nan(""), true, "null", 0},
        {"numeric string", JSONNode("", "12abc"), 12, 12, 12.0, true, "12abc", 0},
        {"string with spaces and exponent", JSONNode("", " -3.5e1x"), -35, 0, -35.0, true, " -3.5e1x", 0},
        {"string with fraction", JSONNode("", "7.9"), 7, 7, 7.9, true, "7.9", 0},
        {"string too large", JSONNode("", "99999999999999999999"), INT_MAX64, UINT_MAX64, 1e20, true,
         "99999999999999999999", 0},
        {"string too negative", JSONNode("", "-99999999999999999999"), INT_MIN64, 0, -1e20, true,
         "-99999999999999999999", 0},
        {"hex string", JSONNode("", "0x10"), 0, 0, 0.0, false, "0x10", 0},
        {"word string", JSONNode("", "abc"), 0, 0, 0.0, false, "abc", 0},
        {"string true", JSONNode("", "true"), 0, 0, 0.0, true, "true", 0},
        {"string zero", JSONNode("", "0"), 0, 0, 0.0, false, "0", 0},
        {"empty string", JSONNode("", ""), 0, 0, 0.0, false, "", 0},
        {"lone sign", JSONNode("", "-"), 0, 0, 0.0, false, "-", 0},
    };
    for (const ConversionRow& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.node.asInt(), row.asInt);
        EXPECT_EQ(row.node.asUnsigned(), row.asUnsigned);
        // NaN is unequal even to itself, so an ordinary comparison would fail on a correct result.
        if (std::isnan(row.asDouble)) {
            EXPECT_TRUE(std::isnan(row.node.asDouble()));
        } else {
            // Compares within a few units in the last place. UINT_MAX64 has no exact double, and
            // the nearest one is 2^64, which is why that row expects 18446744073709551616.0.
            EXPECT_DOUBLE_EQ(row.node.asDouble(), row.asDouble);
        }
        EXPECT_EQ(row.node.asBool(), row.asBool);
        EXPECT_EQ(row.node.asString(), row.asString);

        // Both conversions must give a container of the requested kind for every row. A scalar or
        // null yields an empty one instead of a container wrapping the value.
        const JSONNode array = row.node.asArray();
        const JSONNode object = row.node.asObject();
        EXPECT_EQ(array.getKind(), Kind::Array);
        EXPECT_EQ(object.getKind(), Kind::Object);
        EXPECT_EQ(array.size(), row.containerChildren);
        EXPECT_EQ(object.size(), row.containerChildren);
    }
}

// An array keeps the names of the children it got from an object and just leaves them out when
// writing. That is why converting back restores the keys "a" and "b" instead of producing empty
// ones.
TEST(JSONNode, ContainersConvertIntoEachOtherKeepingNamesAndChildren) {
    const JSONNode object = objectWithTwoChildren();
    const JSONNode array = object.asArray();
    EXPECT_EQ(array.getName(), "o");
    EXPECT_EQ(array.write(), "[1,\"x\"]");
    EXPECT_EQ(array.at(1).getName(), "b");
    EXPECT_EQ(array.asObject().write(), "{\"a\":1,\"b\":\"x\"}");
}

// Duplicates are neither merged nor dropped: find stops at the first "k" (1), while the second (2)
// is reachable by its position and is written out again.
TEST(JSONNode, FindsTheFirstOfDuplicateMembersAndKeepsAllInOrder) {
    const JSONNode document = JSONNode::parse(R"({"k":1,"other":true,"k":2})");
    ASSERT_EQ(document.getKind(), Kind::Object);
    ASSERT_EQ(document.size(), 3u);
    // The result is a pointer that is null when no member matches, so the ASSERT below must stop
    // the test before the dereference.
    const JSONNode* found = document.find("k");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->asInt(), 1);
    EXPECT_EQ(document.at(2).getName(), "k");
    EXPECT_EQ(document.at(2).asInt(), 2);
    EXPECT_EQ(document.write(), R"({"k":1,"other":true,"k":2})");

    EXPECT_EQ(document.find("K"), nullptr) << "names match exactly";
    EXPECT_EQ(document.find("missing"), nullptr);
    const JSONNode array = JSONNode::parse(R"([{"k":1}])");
    EXPECT_EQ(array.find("k"), nullptr) << "an array has no members";
    // The node's own name is "k", yet nothing is found, because find looks at the children and not
    // at the node itself.
    const JSONNode scalar("k", 1);
    EXPECT_EQ(scalar.find("k"), nullptr);
}

// 4294967295 is 2^32 - 1. Had the value passed through a signed 32-bit integer on its way in, the
// text would read -1.
TEST(JSONNode, WritesUnsigned32BitMaximumUnsignedAndReadsItBack) {
    JSONNode document = JSONNode::makeObject();
    document.pushBack(JSONNode("_53", static_cast<uint32_t>(4294967295u)));
    const std::string text = document.write();
    EXPECT_EQ(text, R"({"_53":4294967295})");

    const JSONNode read = JSONNode::parse(text);
    ASSERT_NE(read.find("_53"), nullptr);
    EXPECT_EQ(read.find("_53")->asInt(), 4294967295);
    // Code that wants the value as a signed 32-bit mask can narrow it after reading: the cast
    // keeps the low 32 bits, and all of them set means -1.
    EXPECT_EQ(static_cast<int32_t>(read.find("_53")->asInt()), -1) << "the low 32 bits are all set";

    // The largest unsigned and the smallest signed 64-bit integers. A detour through double would
    // lose their low digits, so the text must come back unchanged.
    const JSONNode huge = JSONNode::parse("[18446744073709551615,-9223372036854775808]");
    EXPECT_EQ(huge.at(0).getNumberKind(), JSONNode::NumberKind::Unsigned);
    EXPECT_EQ(huge.at(0).asUnsigned(), UINT_MAX64);
    EXPECT_EQ(huge.at(1).asInt(), INT_MIN64);
    EXPECT_EQ(huge.write(), "[18446744073709551615,-9223372036854775808]");
}

// Numbers, strings, true and null are valid JSON on their own, but a document must be an object or
// an array, and nothing except white space may follow it.
TEST(JSONNode, ParsesOnlyWholeObjectsAndArrays) {
    struct Row {
        const char* text;
        Kind kind;
    };
    // The byte \xff occurs in no valid UTF-8 text, so it spoils even a well-formed object. \f and
    // \v count as space for the C library but not for JSON, and \xc2\xa0 is the no-break space, so
    // a parser that trimmed with isspace would wrongly accept some of these.
    const Row rows[] = {
        {"{}", Kind::Object},
        {"  \n\t[1, 2]\r\n ", Kind::Array},
        {R"({"a":{"b":[null,true,"s",1.5]}})", Kind::Object},
        {"", Kind::Null},
        {"   ", Kind::Null},
        {"42", Kind::Null},
        {"\"text\"", Kind::Null},
        {"true", Kind::Null},
        {"null", Kind::Null},
        {"{", Kind::Null},
        {"[1,2", Kind::Null},
        {"{\"a\":1}}", Kind::Null},
        {"{\"a\":1} x", Kind::Null},
        {"[1,]", Kind::Null},
        {"{'a':1}", Kind::Null},
        {"[1] [2]", Kind::Null},
        {"{\"a\":\"\xff\"}", Kind::Null},
        {"not json at all", Kind::Null},
        // Only JSON's four white-space characters may surround the document, at either end.
        {"\f{}", Kind::Null},
        {"{}\f", Kind::Null},
        {"\v[]", Kind::Null},
        {"[]\v", Kind::Null},
        {"\xc2\xa0{}", Kind::Null},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const JSONNode node = JSONNode::parse(row.text);
        EXPECT_EQ(node.getKind(), row.kind);
        // A refused text must not leave the children that were read before the error, as in
        // "[1,2".
        if (row.kind == Kind::Null) {
            EXPECT_TRUE(node.empty());
        }
    }
}

// The messages are compared whole, so rewording one means changing its row here. Offsets count
// bytes from 0 in the text as given, leading white space included: the bad byte is at 8 in the
// fourth row and at 9 in the fifth, which has one space in front. An unclosed string is reported
// at the end of the text, byte 10 of a 10-byte input.
TEST(JSONNode, RejectionSaysWhyAndWhere) {
    struct Row {
        std::string text;
        const char* whyNot;
    };
    const Row rows[] = {
        {"", "empty"},
        {" \n", "only white space"},
        {"  42", "not a JSON object or array (byte 2)"},
        {"{\"a\": \"x\xff\"}", "invalid UTF-8 at byte 8"},
        {" {\"a\": \"x\xff\"}", "invalid UTF-8 at byte 9"},
        {"{\"a\": 1,}", "invalid JSON at byte 8: unexpected '}'; expected string literal"},
        {"{\"a\": \"abc", "invalid JSON at byte 10: invalid string: missing closing quote"},
        {"{} x", "invalid JSON at byte 3: invalid literal; expected end of input"},
        {std::string(JSONNode::MAX_PARSE_DEPTH + 1, '['), "nested deeper than 512 levels"},
    };
    for (const Row& row : rows) {
        // The last row is hundreds of brackets long, so the trace shows just the first 20
        // characters.
        SCOPED_TRACE(row.text.substr(0, 20));
        std::string whyNot;
        EXPECT_TRUE(JSONNode::parse(row.text, whyNot).isNull());
        EXPECT_EQ(whyNot, row.whyNot);
    }
    // Success leaves the reason string as it was. A caller must judge by the returned node,
    // because the string may still hold an older message.
    std::string untouched = "before";
    EXPECT_EQ(JSONNode::parse("{}", untouched).getKind(), Kind::Object);
    EXPECT_EQ(untouched, "before");
}

// Exactly the limit is accepted and far beyond it is refused. Without the limit, a parser or
// destructor that recurses once per level could run out of stack on 100000 brackets.
TEST(JSONNode, RejectsNestingDeeperThanTheLimitWithoutCrashing) {
    const size_t limit = JSONNode::MAX_PARSE_DEPTH;
    const std::string atLimit = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_EQ(JSONNode::parse(atLimit).getKind(), Kind::Array);
    const std::string tooDeep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(JSONNode::parse(tooDeep).isNull());
}

TEST(JSONNode, ParseAndWriteRoundTripKeepsOrderKindsAndText) {
    const std::string text =
        R"({"s":"a\"b\\c\n\u0001/","n":-7,"u":1,"d":0.1,"b":false,"z":null,"a":[[],{}],"o":{"x":"中文"}})";
    const JSONNode document = JSONNode::parse(text);
    ASSERT_EQ(document.getKind(), Kind::Object);
    EXPECT_EQ(document.find("s")->asString(), "a\"b\\c\n\x01/");
    EXPECT_EQ(document.find("o")->find("x")->asString(), "中文");
    // A small positive number reads as Signed, unlike 18446744073709551615 in the test above,
    // which does not fit a signed 64-bit integer.
    EXPECT_EQ(document.find("u")->getNumberKind(), JSONNode::NumberKind::Signed);
    EXPECT_EQ(document.find("d")->getNumberKind(), JSONNode::NumberKind::Double);
    EXPECT_EQ(document.write(), text);
}

// A sequence that starts correctly but is cut short becomes one replacement character, while bytes
// that cannot belong to any sequence are replaced one by one. So E4 B8 at the end gives one, but
// C0 AF gives two and the surrogate ED A0 80 gives three, because A0 may not follow ED.
TEST(JSONNode, WriterReplacesInvalidUtf8AndKeepsValidSequences) {
    struct Row {
        const char* label;
        std::string input;
        std::string written;
    };
    // The UTF-8 bytes of U+FFFD, the replacement character.
    const std::string FFFD = "\xEF\xBF\xBD";
    // The last row also shows which control characters have short escapes. Byte 0x7f is written as
    // it is, since JSON demands escapes only below 0x20.
    const Row rows[] = {
        {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80",
         "\"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\""},
        {"lone continuation", "a\x80z", "\"a" + FFFD + "z\""},
        {"truncated at the end", "a\xE4\xB8", "\"a" + FFFD + "\""},
        {"truncated before ASCII", "\xE4\xB8z", "\"" + FFFD + "z\""},
        {"overlong", "\xC0\xAF", "\"" + FFFD + FFFD + "\""},
        {"surrogate", "\xED\xA0\x80", "\"" + FFFD + FFFD + FFFD + "\""},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\"" + FFFD + FFFD + FFFD + FFFD + "\""},
        {"invalid byte", "\xFF", "\"" + FFFD + "\""},
        {"control characters", std::string("\b\f\n\r\t\x1f\x7f", 7), "\"\\b\\f\\n\\r\\t\\u001f\x7f\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        JSONNode array = JSONNode::makeArray();
        array.pushBack(JSONNode("", row.input));
        EXPECT_EQ(array.write(), "[" + row.written + "]");
        EXPECT_EQ(JSONNode::parse(array.write()).getKind(), Kind::Array) << "the output is valid JSON";
    }
    // Member names need the same treatment as values, or one bad name would make the whole
    // document invalid.
    JSONNode object = JSONNode::makeObject();
    object.pushBack(JSONNode("bad\xFFname", 1));
    EXPECT_EQ(object.write(), "{\"bad" + FFFD + "name\":1}");
}

// Takes nlohmann::json's output as the reference, byte for byte, and then parses the text to see
// that nothing was lost.
TEST(JSONNode, QuotesLongTextsAsAnotherJSONLibraryDoes) {
    // Texts longer than the quoting's pieces, of every ASCII byte and valid UTF-8 sequences, with
    // escapes and sequences falling on each side of a piece's edge and after a long plain run. The
    // later rounds are a profile text's bytes: printable ASCII with quotes and backslashes anywhere,
    // often several in eight bytes.
    const std::string pieces[] = {"\"", "\\",       "\n",           std::string(1, '\0'), "\x1f", "\x7f", "/",
                                  "a",  "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
    // The two-character entries put escapes directly side by side, which single draws would do
    // less often.
    const std::string profileBytes[] = {"\"", "\\", "\"\"", "\\\""};
    // A fixed seed makes each run draw the same texts, so a failing round can be repeated. The
    // arithmetic relies on unsigned wrap-around, and the upper half is used because the low bits
    // of such a generator repeat in short cycles.
    uint32_t seed = 12345;
    for (int round = 0; round < 80; ++round) {
        const bool profileLike = round >= 40;
        // The plain run in front grows by 13 bytes a round, from 0 to 507, and starts over at
        // round 40. This moves the escapes across different offsets for both kinds of text.
        std::string text(static_cast<size_t>(round % 40 * 13), 'p');
        for (int i = 0; i < 400; ++i) {
            seed = seed * 1103515245u + 12345u;
            const uint32_t draw = seed >> 16;
            if (profileLike) {
                // ' ' + draw % 95 covers 32 to 126, the printable ASCII range. About a third of
                // the draws take a quote or backslash entry instead.
                text += draw % 3 == 0 ? profileBytes[draw % std::size(profileBytes)]
                                      : std::string(1, static_cast<char>(' ' + draw % 95));
            } else {
                // Single bytes stay below 128 and longer sequences are added whole, so the text
                // remains valid UTF-8. This matters because dump() throws on invalid UTF-8 by
                // default.
                text += draw % 3 == 0 ? pieces[draw % std::size(pieces)]
                                      : std::string(1, static_cast<char>(draw % 128));
            }
        }
        SCOPED_TRACE(round);
        JSONNode array = JSONNode::makeArray();
        array.pushBack(JSONNode("", text));
        EXPECT_EQ(array.write(), nlohmann::json::array({text}).dump());
        EXPECT_EQ(JSONNode::parse(array.write()).at(0).asString(), text);
    }
}

// Builds a document from the inside out, each container filled before it is pushed into its
// parent.
TEST(JSONNode, BuildsDocumentsFromNamedAndUnnamedChildren) {
    JSONNode document; // null becomes an object on the first child
    document.pushBack(JSONNode("count", 3));
    document.pushBack(JSONNode("id", std::string("abc")));
    document.pushBack(JSONNode("flag", true));
    // 0.5 is exact in binary, so widening the float to double adds no stray digits to the text.
    document.pushBack(JSONNode("ratio", 0.5f));
    JSONNode list = JSONNode::makeArray("list");
    list.pushBack(JSONNode("", static_cast<int64_t>(-1)));
    JSONNode column = JSONNode::makeArray();
    column.pushBack(JSONNode::makeObject());
    list.pushBack(column);
    document.pushBack(list);
    EXPECT_EQ(document.getKind(), Kind::Object);
    EXPECT_EQ(document.write(), R"({"count":3,"id":"abc","flag":true,"ratio":0.5,"list":[-1,[{}]]})");

    JSONNode scalar("n", 1);
    scalar.pushBack(JSONNode("child", 2));
    EXPECT_EQ(scalar.size(), 0u) << "a scalar takes no children";
    // A lone scalar can be written although parse would refuse this text as a document.
    EXPECT_EQ(scalar.write(), "1");
    EXPECT_EQ(JSONNode().write(), "null");
}
