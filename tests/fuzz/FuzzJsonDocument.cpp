// JSON documents (remote texts, configuration): parsing never throws, and every value can be walked and read.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/JsonDocument.h"

namespace {

void walk(const engine::JsonValue& v, int depth) {
    if (depth > 64) return;
    (void)v.typeName();
    (void)v.asBool();
    (void)v.asNumber();
    (void)v.asInt();
    (void)v.asString();
    if (v.isArray()) {
        for (const engine::JsonValue& e : v.elements())
            walk(e, depth + 1);
        (void)v.at(v.size());
    }
    if (v.isObject()) {
        for (const auto& [name, member] : v.members()) {
            (void)v.find(name);
            walk(member, depth + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEcho(false);  // errors are expected; printing them only slows the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::JsonDocument doc = engine::JsonDocument::parse(text);
    if (doc.ok()) {
        walk(doc.root(), 0);
        (void)doc.root().dump();
    }
    return 0;
}
