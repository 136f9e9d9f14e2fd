// The persistent list format ("3|12|5") and the decimal numbers inside it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/GameFramework/DecimalText.h"
#include "game/GameFramework/IntListAttrValue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEcho(false);  // errors are expected; printing them only slows the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)parseDecimalInt(text);
    std::vector<int> list = IntListAttrValue::Parse(text);
    // A list's own text reads back as the same list.
    if (IntListAttrValue::Parse(IntListAttrValue::Format(list)) != list) __builtin_trap();
    return 0;
}
