/*
 * Checks reading JSON text into a tree of values that is then searched by name or index. Parsing
 * gives a document that is either ok with a root, or failed with a message and a null root.
 * Lookups are forgiving: a missing member is an empty optional, and a value of the wrong type
 * answers a fallback.
 */
#include <gtest/gtest.h>

#include "engine/storage/JsonDocument.h"

namespace {

using engine::JsonDocument;
using engine::JsonValue;

TEST(JsonDocument, ReadsEveryKindOfValue) {
    auto doc = JsonDocument::parse(R"({"s":"a1,a2","n":5,"f":2.5,"t":true,"z":null,"arr":["us","gb"],"o":{"k":1}})");
    ASSERT_TRUE(doc.ok()) << doc.error();
    const JsonValue& root = doc.root();
    ASSERT_TRUE(root.isObject());
    EXPECT_EQ(root.size(), 7u);
    EXPECT_EQ(root.find("s")->asString(), "a1,a2");
    EXPECT_TRUE(root.find("n")->isNumber());
    EXPECT_EQ(root.find("n")->asInt(), 5);
    EXPECT_EQ(root.find("f")->asNumber(), 2.5);
    // 2.5 is not a whole number, so asInt answers the fallback and does not cut it to 2.
    EXPECT_EQ(root.find("f")->asInt(-1), -1);
    EXPECT_TRUE(root.find("t")->asBool());
    EXPECT_TRUE(root.find("z")->isNull());
    EXPECT_FALSE(root.find("missing").has_value());
    EXPECT_FALSE(root.has("S"));  // names compare exactly
    JsonValue arr = *root.find("arr");
    ASSERT_TRUE(arr.isArray());
    EXPECT_EQ(arr.at(1).asString(), "gb");
    // An index past the end gives a null value and not an error.
    EXPECT_TRUE(arr.at(2).isNull());
    EXPECT_EQ(root.find("o")->find("k")->asInt(), 1);
    // A value of another type answers the fallback.
    EXPECT_EQ(root.find("n")->asString("fb"), "fb");
    EXPECT_EQ(root.find("s")->asNumber(-1), -1);
    EXPECT_EQ(root.find("s")->size(), 0u);
    EXPECT_STREQ(arr.typeName(), "array");
}

TEST(JsonDocument, MembersKeepTheOrderOfTheText) {
    // The names are in neither alphabetical nor numeric order, so a sorted map of members would
    // fail here.
    auto doc = JsonDocument::parse("{\"5|30\":[\"us\"],\n\"2|60\":[\"default\"],\n\"10|5\":[]}");
    ASSERT_TRUE(doc.ok());
    auto members = doc.root().members();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].first, "5|30");
    EXPECT_EQ(members[1].first, "2|60");
    EXPECT_EQ(members[2].first, "10|5");
    EXPECT_EQ(members[1].second.at(0).asString(), "default");
}

TEST(JsonDocument, ValuesOutliveTheDocument) {
    JsonValue kept;
    {
        auto doc = JsonDocument::parse(R"({"a":{"b":"deep"}})");
        // The copied value must keep its part of the tree alive, since doc is destroyed at the end
        // of this block.
        kept = *doc.root().find("a");
    }
    EXPECT_EQ(kept.find("b")->asString(), "deep");
    EXPECT_EQ(kept.dump(), R"({"b":"deep"})");
}

TEST(JsonDocument, BadTextIsAnErrorWithAMessage) {
    for (const char* text : {"", "   ", "{", "{\"a\":}", "[1,2,,]", "tru", "{\"a\":1} x", "\"unterminated"}) {
        SCOPED_TRACE(text);
        auto doc = JsonDocument::parse(text);
        EXPECT_FALSE(doc.ok());
        EXPECT_FALSE(doc.error().empty());
        // Even after a failure root() can be called, and it answers null.
        EXPECT_TRUE(doc.root().isNull());
    }
    // Top-level values of any kind are documents.
    EXPECT_TRUE(JsonDocument::parse("5").root().isNumber());
    EXPECT_TRUE(JsonDocument::parse("null").ok());
}

}  // namespace
