// Plain records read from JSON text (saves): every field kind, nested records and lists.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/JsonRecord.h"

namespace {

struct Inner {
    int Index = 0;
    bool Used = false;
    std::vector<Inner> SubSaves;
    void describe(engine::JsonFields& f) {
        f.field("Index", Index);
        f.field("Used", Used);
        f.field("SubSaves", SubSaves);
    }
};

struct Record {
    int Count = 0;
    std::int64_t Stamp = 0;
    bool Flag = false;
    float Speed = 0.0f;
    double Seconds = 0.0;
    std::string Name;
    Inner Nested;
    std::vector<int> Numbers;
    std::vector<std::vector<std::string>> Table;
    std::optional<std::vector<Inner>> Maybe;
    void describe(engine::JsonFields& f) {
        f.field("Count", Count);
        f.field("Stamp", Stamp);
        f.field("Flag", Flag);
        f.field("Speed", Speed);
        f.field("Seconds", Seconds);
        f.field("Name", Name);
        f.field("Nested", Nested);
        f.field("Numbers", Numbers);
        f.field("Table", Table);
        f.field("Maybe", Maybe);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEcho(false);  // errors are expected; printing them only slows the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Record r;
    if (engine::JsonRecord::read(text, r).ok()) {
        // What was read writes back and reads again to the same text.
        std::string once = engine::JsonRecord::write(r);
        Record again;
        if (!engine::JsonRecord::read(once, again).ok()) __builtin_trap();
        if (engine::JsonRecord::write(again) != once) __builtin_trap();
    }
    return 0;
}
