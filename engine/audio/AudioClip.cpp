/*
 * Turns an asset path into a shared AudioClip: finds the .wav or .ogg file, measures its length
 * and keeps the result in a cache keyed by the resolved file name. Both load and tryLoad run
 * loadFrom and differ only in whether a missing file is logged. The field reader goes through load
 * with the current world's assets. The cache is one map for the whole process, without a lock, so
 * calls must not overlap on several threads.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Made on first use. Nothing here removes entries, so a loaded clip lives until the program ends
// and keeps its length even if the file changes.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    return clips;
}

// Divides the byte count by the bytes per frame and the frames per second. For 16-bit stereo at
// 44100 Hz a frame is 16 / 8 * 2 = 4 bytes, so 176400 bytes last 1 second.
std::optional<double> wavLength(const std::string& file) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &buffer, &bytes)) return std::nullopt;
    // Only the byte count and the format are needed, and both are held outside the buffer.
    SDL_FreeWAV(buffer);
    int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    if (frameBytes <= 0 || wav.freq <= 0) return std::nullopt;
    return static_cast<double>(bytes) / frameBytes / wav.freq;
}

// An Ogg Vorbis file's length: the sample rate from its identification header and the granule
// position (samples so far) of its last page.
std::optional<double> oggLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration. A file that
    // cannot be opened gives no bytes and fails the size test below.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads four bytes, lowest first: 44 AC 00 00 in hex gives 44100. It checks no bounds, so
    // callers must keep at + 3 inside the data.
    auto u32 = [&](size_t at) {
        return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
               static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
    };
    static const unsigned char kVorbis[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    size_t id = 0;
    // The bound keeps the rate readable: it sits 12 bytes after the start of the signature, past 7
    // signature bytes, 4 of version and 1 of channels, and ends at id + 15.
    for (; id + 16 < data.size(); ++id) {
        if (std::memcmp(&data[id], kVorbis, sizeof kVorbis) == 0) break;
    }
    if (id + 16 >= data.size()) return std::nullopt;
    std::uint32_t rate = u32(id + 12);
    // Searching backwards makes the first hit the last page. Starting 14 bytes before the end
    // keeps the 8-byte granule at offset 6 inside the data. A granule of 88200 at 44100 Hz gives 2
    // seconds.
    for (size_t at = data.size() >= 14 ? data.size() - 14 : 0; at > 0; --at) {
        if (std::memcmp(&data[at], "OggS", 4) == 0) {
            std::uint64_t granule = static_cast<std::uint64_t>(u32(at + 6)) | static_cast<std::uint64_t>(u32(at + 10))
                                                                                  << 32;
            if (rate == 0) return std::nullopt;
            return static_cast<double>(granule) / rate;
        }
    }
    return std::nullopt;
}

std::shared_ptr<const AudioClip> loadFrom(std::string_view path, AssetDatabase& assets, bool logMissing) {
    // When both files exist the .wav wins. A .wav that cannot be read ends the search without
    // trying the .ogg.
    for (const char* extension : {".wav", ".ogg"}) {
        if (!assets.exists(path, extension)) continue;
        std::optional<std::filesystem::path> file = assets.resolve(path, extension);
        if (!file) return nullptr;
        // The resolved name is the key, so different spellings of one path share a clip, which
        // keeps the name taken from the first.
        std::string key = file->string();
        if (auto it = cache().find(key); it != cache().end()) return it->second;
        std::optional<double> length = std::strcmp(extension, ".wav") == 0 ? wavLength(key) : oggLength(key);
        // Failures are not cached, so the next request reads the file again.
        if (!length) {
            Log::error("audio clip " + std::string(path) + ": " + key + " is not a sound this engine reads");
            return nullptr;
        }
        std::string name(
            path.substr(path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1));
        auto clip = std::make_shared<const AudioClip>(name, key, *length);
        cache()[key] = clip;
        return clip;
    }
    if (logMissing) Log::error("audio clip " + std::string(path) + ": no .wav or .ogg file under the assets");
    return nullptr;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::load(std::string_view path, AssetDatabase& assets) {
    return loadFrom(path, assets, true);
}

std::shared_ptr<const AudioClip> AudioClip::tryLoad(std::string_view path, AssetDatabase& assets) {
    return loadFrom(path, assets, false);
}

void readField(const FieldReader& r, std::shared_ptr<const AudioClip>& out) {
    // Cleared first, so a null, an empty path or a failed load leaves no old clip behind.
    out.reset();
    if (r.isNull()) return;
    std::string path = r.isObject() ? r.member("asset").string() : r.string();
    World* world = World::currentOrNull();
    if (path.empty() || !world) return;
    out = AudioClip::load(path, world->assets());
    if (!out) r.error("no audio clip \"" + path + "\"");
}

}  // namespace engine
