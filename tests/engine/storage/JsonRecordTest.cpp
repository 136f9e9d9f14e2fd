/*
 * Checks turning plain structs into JSON text and back. Each struct lists its fields once in
 * describe(), and both JsonRecord::write and JsonRecord::read go through that list, so names and
 * order cannot differ between them. Reading sets the described fields afresh, with zero for what
 * is missing or of the wrong type. Its result tells success, failure and empty text apart, and in
 * the last two cases the record keeps its old contents.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/JsonRecord.h"

namespace {

using engine::JsonFields;
using engine::JsonRecord;

// The shape of a shop save: a record with a list of records that nest.
struct ItemSave {
    int Index = 0;
    bool Used = false;
    bool Lock = false;
    int VideoWatched = 0;
    // A vector may be declared of the type still being defined, which lets a record hold records
    // of its own kind to any depth.
    std::vector<ItemSave> SubSaves;
    // The text passed to field() is the name in the JSON, and the order of the calls is the order
    // of the output. The members go in by reference, since reading writes to them.
    void describe(JsonFields& f) {
        f.field("Index", Index);
        f.field("Used", Used);
        f.field("Lock", Lock);
        f.field("VideoWatched", VideoWatched);
        f.field("SubSaves", SubSaves);
    }
};

struct SaveData {
    std::vector<ItemSave> Datas;
    void describe(JsonFields& f) { f.field("Datas", Datas); }
};

// Every other kind of field.
struct Mixed {
    std::string Name;
    double Ratio = 0;
    float Scale = 0;
    std::int64_t Big = 0;
    std::vector<int> Numbers;
    std::vector<std::vector<std::string>> Grid;
    // Optional, so that after reading a missing list can be told from an empty one.
    std::optional<std::vector<int>> Maybe;
    ItemSave Nested;
    void describe(JsonFields& f) {
        f.field("Name", Name);
        f.field("Ratio", Ratio);
        f.field("Scale", Scale);
        f.field("Big", Big);
        f.field("Numbers", Numbers);
        f.field("Grid", Grid);
        f.field("Maybe", Maybe);
        f.field("Nested", Nested);
    }
};

TEST(JsonRecord, WritesFieldsInDeclarationOrderWithoutWhiteSpace) {
    SaveData save;
    save.Datas.push_back({0, true, false, 0, {}});
    save.Datas.push_back({1, false, true, 0, {}});
    EXPECT_EQ(JsonRecord::write(save),
              R"({"Datas":[{"Index":0,"Used":true,"Lock":false,"VideoWatched":0,"SubSaves":[]},)"
              R"({"Index":1,"Used":false,"Lock":true,"VideoWatched":0,"SubSaves":[]}]})");
    EXPECT_EQ(JsonRecord::write(SaveData{}), R"({"Datas":[]})");
}

TEST(JsonRecord, RecordsRoundTrip) {
    SaveData save;
    ItemSave car{3, true, false, 7, {}};
    car.SubSaves.push_back({0, false, true, 1, {}});
    car.SubSaves.push_back({1, true, false, 2, {}});
    save.Datas = {car, ItemSave{4, false, true, -5, {}}};
    std::string text = JsonRecord::write(save);

    SaveData back;
    ASSERT_TRUE(JsonRecord::read(text, back).ok());
    // Comparing the rewritten text covers the fields at once, nested ones included; the checks
    // below then look at single values, so that an error made alike in both directions would still
    // show.
    EXPECT_EQ(JsonRecord::write(back), text);
    ASSERT_EQ(back.Datas.size(), 2u);
    EXPECT_EQ(back.Datas[0].SubSaves[1].VideoWatched, 2);
    EXPECT_EQ(back.Datas[1].VideoWatched, -5);

    Mixed m;
    m.Name = "quote \" backslash \\ tab \t é";
    m.Ratio = 0.1;
    m.Scale = 2.5f;
    // 2 to the power of 40 is 1099511627776, too large for 32 bits, so a field cut to an int would
    // show in the text.
    m.Big = 1LL << 40;
    m.Numbers = {1, -2, 3};
    m.Grid = {{"a", "b"}, {}, {"c"}};
    m.Maybe = std::vector<int>{};
    m.Nested.Index = 9;
    std::string mixed = JsonRecord::write(m);
    EXPECT_EQ(mixed, R"({"Name":"quote \" backslash \\ tab \t é","Ratio":0.1,"Scale":2.5,"Big":1099511627776,)"
                     R"("Numbers":[1,-2,3],"Grid":[["a","b"],[],["c"]],"Maybe":[],)"
                     R"("Nested":{"Index":9,"Used":false,"Lock":false,"VideoWatched":0,"SubSaves":[]}})");
    Mixed mback;
    ASSERT_TRUE(JsonRecord::read(mixed, mback).ok());
    EXPECT_EQ(JsonRecord::write(mback), mixed);
}

TEST(JsonRecord, MissingMembersReadAsZeroAndUnknownOnesAreIgnored) {
    ItemSave item{5, true, true, 5, {ItemSave{}}};  // values that reading must overwrite
    auto result = JsonRecord::read(R"({"Extra":{"deep":[1,2]},"Used":true,"Colour":"red","Index":2})", item);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(item.Index, 2);
    EXPECT_TRUE(item.Used);
    EXPECT_FALSE(item.Lock);
    EXPECT_EQ(item.VideoWatched, 0);
    EXPECT_TRUE(item.SubSaves.empty());
}

TEST(JsonRecord, MembersOfTheWrongTypeReadAsZero) {
    struct Case {
        const char* text;
        int index;
        bool used;
    };
    // Text and numbers are not converted to each other's type, nor is 1 taken as true. A number
    // with a zero fraction counts as whole, so 3.0 reads as 3, but 3.5 becomes 0 and is not
    // rounded. 4294967296 does not fit an int and gives 0, while the smallest int, -2147483648, is
    // still read.
    const Case cases[] = {
        {R"({"Index":"3","Used":1})", 0, false},
        {R"({"Index":3.0,"Used":true})", 3, true},
        {R"({"Index":3.5,"Used":null})", 0, false},
        {R"({"Index":4294967296,"Used":"true"})", 0, false},
        {R"({"Index":-2147483648,"Used":false})", -2147483648, false},
        {R"({"Index":[1],"Used":{}})", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ItemSave item;
        ASSERT_TRUE(JsonRecord::read(c.text, item).ok());
        EXPECT_EQ(item.Index, c.index);
        EXPECT_EQ(item.Used, c.used);
    }
    SaveData save;
    ASSERT_TRUE(JsonRecord::read(R"({"Datas":[5,{"Index":1},"x"]})", save).ok());
    // Bad elements keep their place, so the good record stays at index 1.
    ASSERT_EQ(save.Datas.size(), 3u);  // elements that are not objects read as empty records
    EXPECT_EQ(save.Datas[1].Index, 1);
    EXPECT_EQ(save.Datas[0].Index, 0);
}

TEST(JsonRecord, AnOptionalListTellsAbsentFromEmpty) {
    Mixed m;
    m.Maybe = std::vector<int>{1};
    ASSERT_TRUE(JsonRecord::read(R"({"Name":"x"})", m).ok());
    EXPECT_FALSE(m.Maybe.has_value());
    // Writing therefore loses the difference: a record read without the list and written again has
    // an empty one.
    EXPECT_NE(JsonRecord::write(m).find(R"("Maybe":[])"), std::string::npos);  // absent is written empty
    ASSERT_TRUE(JsonRecord::read(R"({"Maybe":[]})", m).ok());
    ASSERT_TRUE(m.Maybe.has_value());
    EXPECT_TRUE(m.Maybe->empty());
    ASSERT_TRUE(JsonRecord::read(R"({"Maybe":[4,5]})", m).ok());
    EXPECT_EQ(*m.Maybe, (std::vector<int>{4, 5}));
}

TEST(JsonRecord, BadTextIsAnErrorAndLeavesTheRecordAlone) {
    // The array, the number and the string are valid JSON, but a record needs an object at the
    // top, so they fail like the broken texts do.
    const char* bad[] = {"{", "not json", R"({"Datas":[}")", "[1,2]", "5", R"("text")", "{\"a\":1} trailing"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        SaveData save;
        save.Datas.resize(2);
        auto result = JsonRecord::read(text, save);
        EXPECT_TRUE(result.failed());
        EXPECT_FALSE(result.error().empty());
        EXPECT_EQ(save.Datas.size(), 2u);
    }
    // Blank text and a bare null count as no record at all: isEmpty() reports them, and the one
    // element put in beforehand stays.
    for (const char* text : {"", "  \n", "null"}) {
        SCOPED_TRACE(text);
        SaveData save;
        save.Datas.resize(1);
        EXPECT_TRUE(JsonRecord::read(text, save).isEmpty());
        EXPECT_EQ(save.Datas.size(), 1u);
    }
}

}  // namespace
