#pragma once
// Sound files written by tests.

#include <cstdint>
#include <string>

namespace audio_test {

// A mono 16-bit WAV of `seconds`: silence, or a square wave of that amplitude (0..32767).
inline std::string wav(double seconds, int rate = 22050, int amplitude = 0) {
    auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::uint32_t bytes = samples * 2;
    std::string out = "RIFF";
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(bytes);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>((i / 25) % 2 ? amplitude : -amplitude));
    return out;
}

}  // namespace audio_test
