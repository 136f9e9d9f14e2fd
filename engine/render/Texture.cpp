/*
 * Makes, loads and caches textures. A lookup by name tries the built-in textures first, which are
 * made on first use by fixed code or by the generator with the longest matching prefix, and then a
 * PNG from the asset folder. Both kinds end up in one process-wide cache guarded by a single
 * mutex, which is held for map access but not while pixels are made or read. The cache holds
 * shared pointers and drops none, so a cached texture lives until the process ends.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <cassert>
#include <cmath>
#include <map>
#include <mutex>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Atomic because textures may be constructed on several threads at once, and each needs its own
// serial.
std::atomic<std::uint64_t> s_nextSerial{1};

std::shared_ptr<const Texture> makeWhite() {
    auto t = std::make_shared<Texture>(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255), "White");
    return t;
}

// A round spot that fades smoothly to transparent at its rim: the default particle.
std::shared_ptr<const Texture> makeParticle() {
    const int n = 64;
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Samples at pixel centres, mapped to -1..1: x = 0 gives about -0.984 and x = 63 about
            // 0.984, so the spot is symmetric.
            float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            // Smoothstep: the slope is zero at both centre and rim, so no edge shows. For example,
            // 0.25 becomes about 0.156 and 0.5 stays 0.5.
            a = a * a * (3.0f - 2.0f * a);
            std::uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    auto t = std::make_shared<Texture>(n, n, std::move(px), "Particle");
    // Clamped, so that filtering at one edge does not blend in the opposite one. Set here because
    // the texture is const once returned.
    t->repeat = false;
    return t;
}

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> builtins;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> files;  // by resolved file path
    std::map<std::string, Texture::Generator, std::less<>> generators;         // by name prefix
};

// Created on first call, so it is ready even when used during static initialisation of another
// source file.
Cache& cache() {
    static Cache c;
    return c;
}

// The generator whose prefix begins `name` (the longest such prefix), or an empty one.
Texture::Generator generatorFor(Cache& c, std::string_view name) {
    std::lock_guard lock(c.mutex);
    const Texture::Generator* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [prefix, make] : c.generators) {
        if (name.substr(0, prefix.size()) == prefix && (!best || prefix.size() > bestLength)) {
            best = &make;
            bestLength = prefix.size();
        }
    }
    // Returns a copy, so the generator can run after the lock is released and even if its entry is
    // replaced meanwhile.
    return best ? *best : Texture::Generator{};
}

std::shared_ptr<const Texture> loadPng(const std::string& file, std::string_view name) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        Log::error("texture " + std::string(name) + ": cannot read " + file + ": " + IMG_GetError());
        return nullptr;
    }
    // ABGR8888 names a packed 32-bit value; on a little-endian machine its bytes lie in memory as
    // R, G, B, A, the order Texture expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::error("texture " + std::string(name) + ": cannot convert " + file + ": " + SDL_GetError());
        return nullptr;
    }
    std::vector<std::uint8_t> px(static_cast<size_t>(rgba->w * rgba->h * 4));
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because the surface's pitch may be larger than width × 4.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + rgba->w * 4, px.begin() + y * rgba->w * 4);
    }
    auto t = std::make_shared<Texture>(rgba->w, rgba->h, std::move(px), std::string(name));
    SDL_FreeSurface(rgba);
    return t;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : m_width(width), m_height(height), m_pixels(std::move(rgba)), m_name(std::move(name)), m_serial(s_nextSerial++) {
    assert(m_width > 0 && m_height > 0);
    assert(m_pixels.size() == static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4);
}

std::shared_ptr<const Texture> Texture::builtin(std::string_view name) {
    Cache& c = cache();
    {
        // The lock ends with this block: generatorFor takes the same mutex, which is not
        // recursive, and a generator may itself ask for another texture.
        std::lock_guard lock(c.mutex);
        if (auto it = c.builtins.find(name); it != c.builtins.end()) return it->second;
    }
    std::shared_ptr<const Texture> made;
    if (name == "White") {
        made = makeWhite();
    } else if (name == "Particle") {
        made = makeParticle();
    } else if (Generator make = generatorFor(c, name)) {
        made = make(name);
    }
    // A failure is not cached, so a generator added later can still supply this name.
    if (!made) return nullptr;
    std::lock_guard lock(c.mutex);
    // If another thread stored this name meanwhile, emplace keeps that entry and this caller gets
    // it too, so both share one texture.
    auto [it, inserted] = c.builtins.emplace(std::string(name), made);
    return it->second;
}

void Texture::addGenerator(std::string prefix, Generator make) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.generators[std::move(prefix)] = std::move(make);
}

std::shared_ptr<const Texture> Texture::find(std::string_view name, AssetDatabase* assets) {
    if (name.empty()) return nullptr;
    if (auto b = builtin(name)) return b;
    if (!assets) {
        Log::error("texture " + std::string(name) + ": not a built-in texture and no asset folder to look in");
        return nullptr;
    }
    if (!assets->exists(name, ".png")) {
        Log::error("texture " + std::string(name) + ": no built-in texture or picture " + std::string(name) + ".png");
        return nullptr;
    }
    auto file = assets->resolve(name, ".png");
    if (!file) return nullptr;
    Cache& c = cache();
    // Keyed by resolved path, so two names that lead to the same file share one texture, which
    // keeps the name it was first loaded under.
    std::string key = file->string();
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.files.find(key); it != c.files.end()) return it->second;
    }
    auto t = loadPng(key, name);
    if (!t) return nullptr;
    std::lock_guard lock(c.mutex);
    c.files.emplace(key, t);
    return t;
}

}  // namespace engine
