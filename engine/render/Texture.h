#pragma once
// A picture in memory (RGBA, 8 bits per channel, first row at the top) that materials, sprites and
// particles draw with. Textures are immutable once made and shared; the GL renderer uploads each
// one once, keyed by its serial.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetDatabase;

class Texture {
public:
    /// `rgba` holds width × height × 4 bytes, rows from the top.
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    const std::string& name() const { return m_name; }
    /// Unique for the life of the process; the renderer's upload cache is keyed by it.
    std::uint64_t serial() const { return m_serial; }

    // Sampling
    /// Repeats outside [0, 1] (tiled road, water) instead of clamping to the edge.
    bool repeat = true;
    /// Smaller copies for distant use; off for pictures that are always drawn at full size.
    bool mipmaps = true;
    /// Deepest mipmap level used (atlases keep their cells apart by stopping early).
    int maxMipLevel = 1000;

    /// A built-in texture ("White", "Particle" a soft round spot, or one of a registered
    /// generator), or one loaded from "<path>.png" under the asset root, cached by path. nullptr
    /// (logged) when neither exists.
    static std::shared_ptr<const Texture> find(std::string_view name, AssetDatabase* assets);
    /// Only the built-in textures; nullptr for any other name.
    static std::shared_ptr<const Texture> builtin(std::string_view name);
    /// Makes the texture of a generated name (the whole name), or nullptr when the name means
    /// nothing to it. Called at most once per name, on any thread.
    using Generator = std::function<std::shared_ptr<const Texture>(std::string_view name)>;
    /// Lets the game add generated textures: a built-in name that starts with `prefix` (and is
    /// neither "White" nor "Particle") is asked of `make`; the longest matching prefix wins, and
    /// a prefix registered again replaces its generator. Names already made stay cached.
    static void addGenerator(std::string prefix, Generator make);

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
    std::string m_name;
    std::uint64_t m_serial;
};

}  // namespace engine
