// Input recordings (--replay): any text is a recording or one error naming its line.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "app/InputReplayer.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEcho(false);  // errors are expected; printing them only slows the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = app::parseRecording(text);
    if (auto* rec = std::get_if<app::InputRecording>(&parsed)) {
        // What a replay hands the frame loop and the input layer is finite and in range.
        if (!(rec->frameTime > 0.0 && rec->frameTime <= 1.0)) __builtin_trap();
        for (double s : rec->frameSeconds) {
            if (!(s > 0.0 && s <= 1.0)) __builtin_trap();
        }
        for (const auto& [frame, events] : rec->events) {
            for (const auto& e : events) {
                if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y) || e.id < 0) __builtin_trap();
            }
        }
    }
    return 0;
}
