/*
 * Feeds text to parseJson and Values to toJson, then compares the values, the exact output or the
 * failure report. A parse result carries ok(), the value, an error text and a line number, and the
 * tests check ok() before they read members of the value. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/json.h"

using engine::parseJson;
using engine::toJson;
using engine::Value;

TEST(Json, WritesCompactWithExactEscapes) {
    Value v = Value::object();
    v.set("b", 1);
    v.set("a", "q\"\\\b\f\n\r\t\x01\x1f/é");
    v.set("n", Value());
    v.set("l", engine::Array{Value(true), Value(-3), Value(2.5)});
    v.set("e", engine::Array{});
    EXPECT_EQ(toJson(v),
              R"({"b":1,"a":"q\"\\\b\f\n\r\t\u0001\u001f/é","n":null,"l":[true,-3,2.5],"e":[]})");
}

TEST(Json, ReadsBackWhatItWrites) {
    std::string text =
        R"({"x":[1,2.25,"s\u00e9\ud83d\ude00"],"y":{"z":null,"w":false},"big":-9007199254740993})";
    auto r = parseJson(text);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(r.value.find("x")->asArray()[2].asString(), "sé\xF0\x9F\x98\x80");
    // This is -(2^53 + 1), which a double cannot hold, so a parser that went through double would
    // lose the last digit.
    EXPECT_EQ(r.value.find("big")->asInt(), -9007199254740993LL);
    EXPECT_EQ(toJson(r.value),
              R"({"x":[1,2.25,"sé😀"],"y":{"z":null,"w":false},"big":-9007199254740993})");
}

TEST(Json, ReportsWhereItFails) {
    struct Case {
        const char* text;
        int line;
        const char* contains;
    };
    // Lines count from 1: the first text breaks at "b" 2, after two newlines, hence 3. In "01" the
    // 0 is a complete value, so the 1 is reported as left over.
    const Case cases[] = {
        {"{\n\"a\": 1,\n\"b\" 2}", 3, "':'"},
        {"[1, 2", 1, "end"},
        {"{\"a\": tru}", 1, "unexpected"},
        {"\"\xff\"", 1, "UTF-8"},
        {"\"\\ud800\"", 1, "surrogate"},
        {"01", 1, "after the value"},
        {"[1,]", 1, "unexpected"},
        {"", 1, "end"},
        {"{} {}", 1, "after the value"},
    };
    for (const auto& c : cases) {
        auto r = parseJson(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
        EXPECT_NE(r.error.find(c.contains), std::string::npos) << c.text << " -> " << r.error;
    }
}

TEST(Json, RefusesDeepNestingAndCommentsUnlessAllowed) {
    // A parser that recursed once per bracket without a limit could exhaust the stack here; the
    // call has to return an error instead.
    EXPECT_FALSE(parseJson(std::string(100000, '[')).ok());
    EXPECT_FALSE(parseJson("// hi\n{}").ok());
    engine::JsonOptions opt;
    opt.allowComments = true;
    auto r = parseJson("// hi\n{/* inline */ \"a\": 1 // tail\n}", opt);
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(r.value.getInt("a"), 1);
    EXPECT_EQ(r.value.find("a")->line(), 2);
}

TEST(Json, ReadsWhatOtherWritersProduce) {
    // A repeated member keeps one entry, the later value in the earlier place.
    auto r = parseJson(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(toJson(r.value), R"({"a":3,"b":2})");

    // A byte-order mark is skipped.
    r = parseJson("\xEF\xBB\xBF{\"a\": 1}");
    ASSERT_TRUE(r.ok()) << r.describe();
    EXPECT_EQ(r.value.getInt("a"), 1);

    // Numbers too small for a double read as zero; too large ones stay an error.
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // 0.0000001e-320 is 1e-327, below the smallest subnormal double (about 4.9e-324), so it
    // becomes zero. -1e309 is past the largest one, about 1.8e308.
    const Case numbers[] = {
        {"1e-400", true, 0.0},   {"-2.5e-999", true, -0.0}, {"0.0000001e-320", true, 0.0},
        {"123e-2", true, 1.23},  {"1e400", false, 0},       {"-1e309", false, 0},
        {"10000e-4", true, 1.0},
    };
    for (const auto& c : numbers) {
        r = parseJson(c.text);
        EXPECT_EQ(r.ok(), c.ok) << c.text << " -> " << r.error;
        if (r.ok() && c.ok) {
            EXPECT_DOUBLE_EQ(r.value.asDouble(), c.value) << c.text;
            // EXPECT_DOUBLE_EQ treats 0.0 and -0.0 as equal, so the sign needs its own check.
            EXPECT_EQ(std::signbit(r.value.asDouble()), std::signbit(c.value)) << c.text;
        }
    }
}
