/*
 * Checks the Tree type from both ends: parsing text into a tree and reading it back, and building
 * a tree by hand and dumping it. Parse reports bad input through an empty optional and an optional
 * error string, and the readers answer a missing or mismatched value with null or the caller's
 * default. Builders, by contrast, throw on a node of the wrong kind. The later tests check that
 * trees behave as independent values and that the reader accepts what Writer produces.
 */
#include "platform/json/tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/json/writer.h"

namespace engine::json {
namespace {

// For text expected to be valid. On failure it records the error and returns a null tree, so the
// calling test goes on; the fatal ASSERT macros cannot be used in a function that returns a value.
Tree MustParse(std::string_view text) {
    std::string error;
    auto tree = Tree::Parse(text, &error);
    EXPECT_TRUE(tree.has_value()) << error;
    return tree ? *tree : Tree();
}

TEST(JsonTree, MalformedTextIsReportedNotThrown) {
    // Besides broken syntax, the table holds things lenient parsers let through: single quotes, a
    // trailing comma, a leading zero, a comment. 1e400 is beyond double's range. The last entry is
    // a complete 7-byte object plus a NUL, given a length of 8 so that the NUL counts as trailing
    // text.
    const std::string cases[] = {
        "",
        "   ",
        "{",
        R"({"a":})",
        "[1,2",
        "{} x",
        "nul",
        "{'a':1}",
        R"({"a":1,})",
        "[01]",
        "1e400",
        "\"\xff\"",
        "// comment\n{}",
        std::string("{\"a\":1}\0", 8),
    };
    for (const auto& text : cases) {
        std::string error;
        std::optional<Tree> tree;
        EXPECT_NO_THROW(tree = Tree::Parse(text, &error)) << text;
        EXPECT_FALSE(tree.has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
        // The error pointer is optional, and leaving it out must not change the outcome.
        EXPECT_FALSE(Tree::Parse(text).has_value()) << "without an error string: " << text;
    }
}

TEST(JsonTree, ParseErrorSaysWhere) {
    std::string error;
    // The value is missing after the newline, so the position must be counted in lines. The second
    // check keeps the JSON library's own exception tag out of the message.
    EXPECT_FALSE(Tree::Parse("{\"coins\": 12,\n \"name\": }", &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
}

TEST(JsonTree, TextOverTheSizeLimitIsRefused) {
    // The x's alone fill the limit; the two brackets and two quotes add 4 bytes, making 1048580
    // against 1048576.
    std::string big = "[\"" + std::string(kDefaultMaxParseBytes, 'x') + "\"]";
    std::string error;
    EXPECT_FALSE(Tree::Parse(big, &error));
    EXPECT_EQ(error, "text is " + std::to_string(big.size()) + " bytes, over the limit of 1048576 bytes");

    const std::string small = "[1,2,3]";  // 7 bytes
    // The limit is inclusive: 7 bytes pass at 7 and fail at 6. The last call shows that a caller
    // can raise the limit above the default.
    EXPECT_FALSE(Tree::Parse(small, &error, 6));
    EXPECT_TRUE(Tree::Parse(small, &error, 7));
    EXPECT_TRUE(Tree::Parse(big, &error, big.size()));
}

TEST(JsonTree, DeepNestingIsRefusedButBracketsInStringsDoNotCount) {
    // nested(3) gives "[[[]]]", so the argument is exactly the depth reached.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    std::string error;
    EXPECT_FALSE(Tree::Parse(nested(kMaxParseDepth + 1), &error));
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;
    EXPECT_FALSE(Tree::Parse(std::string(100000, '{'), &error));

    // The depth limit is inclusive too: exactly kMaxParseDepth levels parse and dump back
    // unchanged.
    const Tree deepest = MustParse(nested(kMaxParseDepth));
    EXPECT_EQ(deepest.Dump(), nested(kMaxParseDepth));

    // The escaped quote matters: a depth count that took it for the end of the string would go on
    // to count the brace after it.
    const std::string text = "[\"" + std::string(1000, '[') + "\\\"{\"]";
    EXPECT_EQ(MustParse(text).At(0).AsString(), std::string(1000, '[') + "\"{");
}

TEST(JsonTree, MissingMembersAndIndicesReadAsNull) {
    const Tree doc = MustParse(R"({"obj":{"a":1},"arr":[10,20],"s":"x"})");
    // Lookups can be chained without checks, because a lookup on null gives null again. Index 2 is
    // one past the two elements, and the largest size_t catches index arithmetic that wraps
    // around.
    const Tree missing[] = {
        doc["nope"],
        doc["obj"]["deep"]["deeper"],
        doc["arr"].At(2),
        doc["arr"].At(std::numeric_limits<std::size_t>::max()),
        doc["arr"]["0"],    // arrays have no members
        doc["obj"].At(0),   // objects have no indices
        doc["s"]["x"],
        doc["s"].At(0),
        Tree().At(0)["x"],
    };
    for (const Tree& t : missing) {
        EXPECT_TRUE(t.IsNull());
        EXPECT_EQ(t.Size(), 0u);
        EXPECT_TRUE(t.Keys().empty());
        EXPECT_EQ(t.AsInt(-1), -1);
        EXPECT_EQ(t.Dump(), "null");
    }
    // Has tells an absent member from one stored as null, which the lookup alone cannot do.
    EXPECT_FALSE(doc.Has("nope"));
    EXPECT_TRUE(doc.Has("obj"));
    EXPECT_FALSE(doc["arr"].Has("0"));
    EXPECT_EQ(doc["arr"].At(1).AsInt(), 20);
}

TEST(JsonTree, AccessorsReturnTheDefaultForTheWrongKind) {
    const Tree doc = MustParse(
        R"({"s":"300","i":7,"f":2.5,"b":true,"n":null,"o":{"k":1},"a":[1],)"
        R"("big":9999999999,"huge":18446744073709551615,"far":1e300,"over":3.4028236e38,"neg":-2147483648})");
    // Defaults in this test are mostly chosen to differ from the stored value, so getting one back
    // proves that the accessor refused.
    const std::string sentinel = "<default>";

    EXPECT_EQ(doc["s"].AsString(sentinel), "300");
    EXPECT_EQ(doc["s"].AsInt(-1), -1);  // numbers stored as text stay text
    EXPECT_EQ(doc["s"].AsFloat(-1.0f), -1.0f);
    EXPECT_EQ(doc["s"].AsBool(true), true);

    EXPECT_EQ(doc["i"].AsInt(-1), 7);
    EXPECT_EQ(doc["i"].AsFloat(-1.0f), 7.0f);  // an integer is still a number
    EXPECT_EQ(doc["i"].AsString(sentinel), sentinel);
    EXPECT_EQ(doc["i"].AsBool(false), false);

    EXPECT_EQ(doc["f"].AsFloat(-1.0f), 2.5f);
    EXPECT_EQ(doc["f"].AsInt(-1), -1);  // no silent truncation
    EXPECT_EQ(doc["b"].AsBool(false), true);
    EXPECT_EQ(doc["b"].AsInt(-1), -1);

    // Null, objects and arrays have no scalar reading, not even a false or zero one.
    for (const char* key : {"n", "o", "a"}) {
        EXPECT_EQ(doc[key].AsString(sentinel), sentinel) << key;
        EXPECT_EQ(doc[key].AsInt(-1), -1) << key;
        EXPECT_EQ(doc[key].AsFloat(-1.0f), -1.0f) << key;
        EXPECT_EQ(doc[key].AsBool(true), true) << key;
    }

    EXPECT_EQ(doc["big"].AsInt(-1), -1);  // outside int
    // 9999999999 exceeds int's 2147483647 but fits in 64 bits. The next value,
    // 18446744073709551615, is the largest unsigned 64-bit integer: it still counts as an integer,
    // yet is refused because int64 ends at 9223372036854775807.
    EXPECT_EQ(doc["big"].AsInt64(-1), 9999999999);
    EXPECT_TRUE(doc["huge"].IsInteger());
    EXPECT_EQ(doc["huge"].AsInt64(-1), -1);  // outside int64
    EXPECT_EQ(doc["far"].AsFloat(-1.0f), -1.0f);  // outside float
    EXPECT_EQ(doc["far"].AsDouble(-1.0), 1e300);
    EXPECT_EQ(doc["over"].AsFloat(-1.0f), -1.0f);  // would round to infinity
    // The lower bound of int is itself in range.
    EXPECT_EQ(doc["neg"].AsInt(0), std::numeric_limits<int>::min());
}

TEST(JsonTree, KindQueries) {
    const Tree doc = MustParse(R"({"s":"x","i":1,"f":1.5,"b":false,"n":null,"o":{},"a":[]})");
    EXPECT_TRUE(doc.IsObject());
    EXPECT_TRUE(doc["s"].IsString());
    // Integers are numbers as well, but 1.5 is a number and not an integer.
    EXPECT_TRUE(doc["i"].IsInteger() && doc["i"].IsNumber());
    EXPECT_TRUE(doc["f"].IsNumber() && !doc["f"].IsInteger());
    EXPECT_TRUE(doc["b"].IsBool());
    EXPECT_TRUE(doc["n"].IsNull() && doc.Has("n"));
    EXPECT_TRUE(doc["o"].IsObject() && !doc["o"].IsArray());
    EXPECT_TRUE(doc["a"].IsArray() && !doc["a"].IsObject());
}

TEST(JsonTree, DocumentOrderSurvivesParseAndDump) {
    // The names are deliberately out of alphabetical order, so a container that sorts its keys
    // would fail here.
    const std::string text = R"({"zeta":1,"alpha":{"y":2,"b":[3,1,2]},"mid":"m","a":null,"f":0.1})";
    const Tree doc = MustParse(text);
    EXPECT_EQ(doc.Dump(), text);
    EXPECT_EQ(doc.Keys(), (std::vector<std::string>{"zeta", "alpha", "mid", "a", "f"}));
    EXPECT_EQ(doc["alpha"].Keys(), (std::vector<std::string>{"y", "b"}));
    EXPECT_EQ(doc["alpha"].Dump(), R"({"y":2,"b":[3,1,2]})");
    EXPECT_EQ(doc["mid"].Dump(), "\"m\"");
    EXPECT_EQ(MustParse(" {\n \"a\" : [ 1 , 2 ] }\n").Dump(), R"({"a":[1,2]})");
}

TEST(JsonTree, StringNodesDumpWithQuotes) {
    const Tree doc = MustParse(R"({"coins":"300","name":"a \"b\""})");
    // Dump gives JSON text, not the bare string: the quotes keep "300" a string if it is parsed
    // again.
    EXPECT_EQ(doc["coins"].Dump(), "\"300\"");
    EXPECT_EQ(doc["name"].Dump(), R"("a \"b\"")");
}

TEST(JsonTree, BuildsArraysOfStringsAndSmallObjects) {
    Tree names = Tree::Array();
    names.Push("desert").Push(std::string("snow")).Push(std::string_view("jungle"));
    EXPECT_EQ(names.Dump(), R"(["desert","snow","jungle"])");

    Tree asset = Tree::Object();
    // The float 0.1f must dump as 0.1, not as the digits of its widened double,
    // 0.10000000149011612.
    asset.Set("name", "buggy").Set("price", 1200).Set("speed", 0.1f).Set("ratio", 2.5).Set("owned", false);
    asset.Set("tracks", names).Set("extra", Tree());
    EXPECT_EQ(asset.Dump(),
              R"({"name":"buggy","price":1200,"speed":0.1,"ratio":2.5,"owned":false,)"
              R"("tracks":["desert","snow","jungle"],"extra":null})");

    asset.Set("price", 900);  // replaces in place, order kept
    // Erase returns whether the member was there, so the second call returns false.
    EXPECT_TRUE(asset.Erase("extra"));
    EXPECT_FALSE(asset.Erase("extra"));
    EXPECT_EQ(asset.Keys(), (std::vector<std::string>{"name", "price", "speed", "ratio", "owned", "tracks"}));
    EXPECT_EQ(asset["price"].AsInt(), 900);

    Tree fromNull;  // a null node becomes whatever the first builder call needs
    // The first Push turns the null node into an array; Set would have made it an object.
    fromNull.Push(1u).Push(std::int64_t{-5});
    EXPECT_EQ(fromNull.Dump(), "[1,-5]");

    EXPECT_EQ(MustParse(asset.Dump()), asset);
}

TEST(JsonTree, BuildersOnTheWrongKindThrow) {
    // Only a null node takes on a new kind. A node that already has one throws, and the dumps
    // below show that the failed call left it unchanged.
    Tree text("x");
    EXPECT_THROW(text.Set("a", 1), std::logic_error);
    EXPECT_THROW(text.Push(1), std::logic_error);
    Tree obj = Tree::Object();
    EXPECT_THROW(obj.Push(1), std::logic_error);
    Tree arr = Tree::Array();
    EXPECT_THROW(arr.Set("a", 1), std::logic_error);
    EXPECT_EQ(text.Dump(), "\"x\"");
    EXPECT_EQ(obj.Dump(), "{}");
    EXPECT_EQ(arr.Dump(), "[]");
}

TEST(JsonTree, NonFiniteValuesAreStoredAsZeroWithAWarning) {
    LogCapture cap;
    Tree arr = Tree::Array();
    // JSON has no text for NaN or infinity. Each bad value logs its own warning and still takes
    // its place, so the array keeps its length.
    arr.Push(std::numeric_limits<float>::quiet_NaN()).Push(std::numeric_limits<double>::infinity());
    EXPECT_EQ(arr.Dump(), "[0.0,0.0]");
    EXPECT_EQ(cap.Count(LogLevel::Warning), 2);
}

TEST(JsonTree, CopiesAndChildrenAreIndependentValues) {
    Tree doc = MustParse(R"({"a":{"x":1},"b":[1,2]})");
    const Tree child = doc["a"];
    const Tree copy = doc;

    // Both the child and the copy were taken before this change and must still show the old
    // object.
    doc.Set("a", 5);
    EXPECT_EQ(child.Dump(), R"({"x":1})");
    EXPECT_EQ(copy.Dump(), R"({"a":{"x":1},"b":[1,2]})");

    Tree element = copy["b"];
    element.Push(3);
    EXPECT_EQ(element.Dump(), "[1,2,3]");
    EXPECT_EQ(copy.Dump(), R"({"a":{"x":1},"b":[1,2]})");

    // A child that outlives its document keeps its own value and can still change.
    Tree orphan = MustParse(R"({"k":{"v":[1]}})")["k"]["v"];
    // The parsed document was a temporary and is gone by this line, so the node cannot depend on
    // it.
    orphan.Push(2);
    EXPECT_EQ(orphan.Dump(), "[1,2]");

    // A tree inserted into itself is a snapshot, not a cycle.
    Tree self = Tree::Object();
    self.Set("n", 1);
    // The argument is the tree being changed. It must be captured before the new member goes in,
    // so "me" holds only n.
    self.Set("me", self);
    EXPECT_EQ(self.Dump(), R"({"n":1,"me":{"n":1}})");
    // Here the argument is a child of the tree being changed, which must survive the insertion
    // too.
    self.Set("me2", self["me"]);
    EXPECT_EQ(self.Dump(), R"({"n":1,"me":{"n":1},"me2":{"n":1}})");

    Tree moved = std::move(self);
    EXPECT_EQ(moved["n"].AsInt(), 1);
}

TEST(JsonTree, ReadsWhatTheWriterWrites) {
    Writer w;
    w.BeginObject()
        .Key("coins").Int(1200)
        .Key("best").Float(59.9f)
        .Key("name").String("ann \"the\" racer")
        .Key("owned").BeginArray().Bool(true).Bool(false).EndArray()
        .EndObject();
    const Tree doc = MustParse(w.Take());
    EXPECT_EQ(doc["coins"].AsInt(), 1200);
    EXPECT_EQ(doc["best"].AsFloat(), 59.9f);
    EXPECT_EQ(doc["name"].AsString(), "ann \"the\" racer");
    EXPECT_EQ(doc["owned"].Size(), 2u);
    // The default is true, so a false result can only come from the document.
    EXPECT_FALSE(doc["owned"].At(1).AsBool(true));
}

}  // namespace
}  // namespace engine::json
