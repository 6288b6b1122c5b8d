/*
 * Checks the text that Writer produces and the two parsers for numbers held as plain text. Writer
 * calls are chained, and Take hands over the finished document and readies the writer for another.
 * Many cases go through Tree::Parse or ParseFloatText as well, so the written form is tested both
 * as exact text and as something that reads back to the same value. Calls that would break JSON's
 * structure must throw, while bad values are replaced and logged.
 */
#include "platform/json/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/json/number_text.h"
#include "platform/json/tree.h"

namespace engine::json {
namespace {

TEST(JsonWriter, WritesNestedRecordsCompactlyInCallOrder) {
    Writer w;
    // The caller never writes a comma or colon; the writer places them from what is open. The
    // array holds every kind of scalar but a string, plus an empty nested array, and each End call
    // closes the innermost container.
    w.BeginObject()
        .Key("zeta").Int(1)
        .Key("name").String("ann")
        .Key("car").BeginObject().Key("level").Int(3).Key("paint").Float(0.5f).EndObject()
        .Key("laps").BeginArray().Float(59.9f).Int(-2).Bool(true).Null().BeginArray().EndArray().EndArray()
        .Key("empty").BeginObject().EndObject()
        .Key("alpha").Bool(false)
        .EndObject();
    EXPECT_EQ(w.Take(),
              R"({"zeta":1,"name":"ann","car":{"level":3,"paint":0.5},"laps":[59.9,-2,true,null,[]],)"
              R"("empty":{},"alpha":false})");
}

TEST(JsonWriter, TopLevelScalarsAndIntegerExtremes) {
    Writer w;
    // A scalar alone is a complete document. One Writer serves all four checks, so Take must clear
    // the finished state, or the next value would count as a second top-level one and throw.
    EXPECT_EQ(w.Int(std::numeric_limits<std::int64_t>::min()).Take(), "-9223372036854775808");
    EXPECT_EQ(w.Int(std::numeric_limits<std::int64_t>::max()).Take(), "9223372036854775807");
    EXPECT_EQ(w.String("x").Take(), "\"x\"");
    EXPECT_EQ(w.BeginArray().EndArray().Take(), "[]");  // the writer is reusable after Take
}

// The text is both the expected output and the input that must read back as the value.
struct FloatCase {
    float value;
    const char* text;
};

TEST(JsonWriter, FloatsUseShortestRoundTripFormWithDecimalPoint) {
    // Whole numbers gain ".0" so they stay recognizable as floats. 123456789.0f prints as
    // 123456792.0 because floats are 8 apart at that size and that is the nearest one. Very large
    // and very small values switch to an exponent of at least two digits, and the last row is the
    // smallest positive float.
    const FloatCase cases[] = {
        {0.0f, "0.0"},         {-0.0f, "-0.0"},           {1.0f, "1.0"},
        {1200.5f, "1200.5"},   {0.1f, "0.1"},             {-2.25f, "-2.25"},
        {59.9f, "59.9"},       {16777216.0f, "16777216.0"}, {123456789.0f, "123456792.0"},
        {1e20f, "1e+20"},      {1e-7f, "1e-07"},          {3.4028235e38f, "3.4028235e+38"},
        {1.4e-45f, "1e-45"},
    };
    for (const auto& c : cases) {
        Writer w;
        EXPECT_EQ(w.Float(c.value).Take(), c.text) << c.text;
        // Each form must read back as exactly the same float, through both readers.
        const auto parsed = ParseFloatText(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.value) << c.text;
        // -0.0 compares equal to 0.0, so only the sign bit shows that the minus survived.
        EXPECT_EQ(std::signbit(*parsed), std::signbit(c.value)) << c.text;
        const auto tree = Tree::Parse(c.text);
        ASSERT_TRUE(tree.has_value()) << c.text;
        EXPECT_EQ(tree->AsFloat(-1.0f), c.value) << c.text;
    }
}

TEST(JsonWriter, DoublesUseTheSameForm) {
    Writer w;
    // These are the shortest digits for a double, and whole values and negative zero follow the
    // same rules as for floats.
    w.BeginArray().Double(0.1).Double(1.0).Double(-0.0).Double(1e300).Double(2.5).EndArray();
    EXPECT_EQ(w.Take(), "[0.1,1.0,-0.0,1e+300,2.5]");
}

TEST(JsonWriter, NonFiniteNumbersWriteZeroWithAWarningNamingTheMember) {
    LogCapture cap;
    Writer w;
    w.BeginObject()
        .Key("speed").Float(std::numeric_limits<float>::quiet_NaN())
        .Key("lap").Float(std::numeric_limits<float>::infinity())
        .Key("best").Double(-std::numeric_limits<double>::infinity())
        .Key("list").BeginArray().Float(std::numeric_limits<float>::quiet_NaN()).EndArray()
        .EndObject();
    // Each bad number still writes 0.0, since leaving it out would put a key without a value into
    // the object.
    EXPECT_EQ(w.Take(), R"({"speed":0.0,"lap":0.0,"best":0.0,"list":[0.0]})");
    EXPECT_TRUE(cap.Has(LogLevel::Warning, "json: member 'speed' is not a finite number; wrote 0.0"));
    EXPECT_TRUE(cap.Has(LogLevel::Warning, "json: member 'best' is not a finite number; wrote 0.0"));
    // Four values were bad, the array element among them, and each one logs separately.
    EXPECT_EQ(cap.Count(LogLevel::Warning), 4);
}

// Raw is a std::string rather than a char pointer so that it can hold a NUL byte.
struct EscapeCase {
    std::string raw;
    std::string written;
};

TEST(JsonWriter, EscapesStringsAndKeysSoTheReaderGetsThemBack) {
    const EscapeCase cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"a/b", R"("a/b")"},
        {"line\nnext\ttab\rret\bbs\fff", R"("line\nnext\ttab\rret\bbs\fff")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"del\x7f", "\"del\x7f\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x81", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x81\""},
        {"", R"("")"},
    };
    for (const auto& c : cases) {
        Writer w;
        // The same text serves as key and value, so both paths must escape alike.
        w.BeginObject().Key(c.raw).String(c.raw).EndObject();
        const std::string text = w.Take();
        EXPECT_EQ(text, "{" + c.written + ":" + c.written + "}");
        const auto tree = Tree::Parse(text);
        ASSERT_TRUE(tree.has_value()) << text;
        // The default differs from every raw string in the table, so a failed lookup cannot pass
        // for a match, even with the empty string.
        EXPECT_EQ((*tree)[c.raw].AsString("<missing>"), c.raw);
    }
}

TEST(JsonWriter, InvalidUtf8BecomesReplacementCharacterAndStillParses) {
    const std::string cases[] = {
        "\xff",              // never valid
        "ab\xc3",            // truncated sequence at the end
        "\xc0\xaf",          // overlong '/'
        "\xed\xa0\x80",      // UTF-16 surrogate
        "\xf4\x90\x80\x80",  // past U+10FFFF
    };
    for (const auto& raw : cases) {
        // A new capture for each case, so a warning from an earlier one cannot satisfy the check.
        LogCapture cap;
        Writer w;
        w.BeginObject().Key("name").String(raw).EndObject();
        const std::string text = w.Take();
        // These three bytes are U+FFFD in UTF-8. How many of them replace a bad sequence is left
        // open; only their presence and valid output are required.
        EXPECT_NE(text.find("\xef\xbf\xbd"), std::string::npos) << text;
        EXPECT_TRUE(Tree::Parse(text).has_value()) << text;
        EXPECT_TRUE(cap.Has(LogLevel::Warning, "json: member 'name' was not valid UTF-8; wrote it with U+FFFD"));
    }
}

TEST(JsonWriter, MisuseThrowsLogicError) {
    // The rules being checked: inside an object, keys and values must alternate; an End call must
    // match the innermost open container; a document holds one top-level value; and Take needs
    // that value finished.
    const std::pair<const char*, std::function<void(Writer&)>> cases[] = {
        {"key at top level", [](Writer& w) { w.Key("a"); }},
        {"key in array", [](Writer& w) { w.BeginArray().Key("a"); }},
        {"value in object without key", [](Writer& w) { w.BeginObject().Int(1); }},
        {"begin in object without key", [](Writer& w) { w.BeginObject().BeginArray(); }},
        {"two keys in a row", [](Writer& w) { w.BeginObject().Key("a").Key("b"); }},
        {"end object after a key", [](Writer& w) { w.BeginObject().Key("a").EndObject(); }},
        {"end object closing an array", [](Writer& w) { w.BeginArray().EndObject(); }},
        {"end array closing an object", [](Writer& w) { w.BeginObject().EndArray(); }},
        {"end object with nothing open", [](Writer& w) { w.EndObject(); }},
        {"end array with nothing open", [](Writer& w) { w.EndArray(); }},
        {"second top-level value", [](Writer& w) { w.Int(1).Int(2); }},
        {"second top-level object", [](Writer& w) { w.BeginObject().EndObject().BeginObject(); }},
        {"take before anything", [](Writer& w) { w.Take(); }},
        {"take with an open array", [](Writer& w) { w.BeginArray().Int(1).Take(); }},
    };
    for (const auto& [name, misuse] : cases) {
        // A fresh writer for each case, because a misuse leaves the previous one half-way through
        // a document.
        Writer w;
        EXPECT_THROW(misuse(w), std::logic_error) << name;
    }
}

TEST(JsonNumberText, ParseIntText) {
    // Surrounding whitespace, one sign and leading zeros are accepted, and everything else must be
    // a digit. A value outside int gives no result instead of being clamped: 2147483647 parses,
    // 2147483648 does not.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+7", 7},
        {" \t12\r\n", 12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-5", std::nullopt},
        {"--5", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"1,000", std::nullopt},
    };
    // Whole optionals are compared, so a parsed 0 and a refusal stay distinct.
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseIntText(text), expected) << '"' << text << '"';
}

TEST(JsonNumberText, ParseFloatText) {
    // A digit is needed on at least one side of the point, and an exponent needs digits of its
    // own. The two ends of the range differ: too small gives zero, too large gives no result. The
    // huge exponents and long digit runs check that this holds even when the exponent does not fit
    // an int or there is none.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"0", 0.0f},
        {"1.5", 1.5f},
        {"-2.25", -2.25f},
        {"+3", 3.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1e3", 1000.0f},
        {"2.5E-1", 0.25f},
        {"1e+2", 100.0f},
        {"  59.9 \n", 59.9f},
        {"3.4028235e38", 3.4028235e38f},
        {"1e-50", 0.0f},  // below float's range: zero, as an invariant parse gives
        {"0.000000000000000000000000000000000000000000000000001", 0.0f},
        {"1e-99999999999999", 0.0f},
        {"", std::nullopt},
        {".", std::nullopt},
        {"-.", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.5.2", std::nullopt},
        {"1,5", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"1.5f", std::nullopt},
        {"inf", std::nullopt},
        {"-Infinity", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1e39", std::nullopt},
        {"-3.5e38", std::nullopt},
        {"1e99999999999999", std::nullopt},
        {"100000000000000000000000000000000000000000000", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseFloatText(text), expected) << '"' << text << '"';
    const auto negativeZero = ParseFloatText("-1e-50");
    ASSERT_TRUE(negativeZero.has_value());
    // Underflow keeps the sign: -1e-50 becomes -0.0, which an equality check could not tell from
    // 0.0.
    EXPECT_TRUE(std::signbit(*negativeZero));
}

}  // namespace
}  // namespace engine::json
