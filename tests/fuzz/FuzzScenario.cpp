// Scenario scripts (--script): any text is a script or one error naming its line.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "app/ScenarioScript.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEcho(false);  // errors are expected; printing them only slows the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = app::parseScenario(text);
    if (auto* script = std::get_if<app::ScenarioScript>(&parsed)) {
        // Every number a script hands on is finite.
        for (const app::ScenarioStep& s : script->steps) {
            if (!std::isfinite(s.number) || !std::isfinite(s.delta.x) || !std::isfinite(s.delta.y)) __builtin_trap();
            if (s.from && (!std::isfinite(s.from->x) || !std::isfinite(s.from->y))) __builtin_trap();
            if (s.timeout && !std::isfinite(*s.timeout)) __builtin_trap();
        }
    } else if (std::get<std::string>(parsed).rfind("line ", 0) != 0) {
        __builtin_trap();
    }
    return 0;
}
