#pragma once
// The interface's font (DejaVu Sans and Sans Bold through SDL2_ttf) at any pixel size: measures
// UTF-8 text and renders it to white pictures that the painter tints. Works without a window.
// Main thread only.

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class Texture;

class Font {
public:
    /// The font of that weight and pixel size, opened once; nullptr (logged once) when the font
    /// file cannot be opened.
    static Font* get(bool bold, int pixelSize);
    /// Closes every open font (tests, shutdown).
    static void closeAll();

    /// Width and height of one line, pixels.
    glm::vec2 measure(std::string_view utf8) const;
    /// Distance between the baselines of two lines, pixels.
    float lineSkip() const;
    /// The line as a white picture with coverage in alpha, or nullptr for an empty line.
    std::shared_ptr<const Texture> render(std::string_view utf8) const;

    /// Takes an open SDL2_ttf font (a TTF_Font*); Font::get makes them.
    explicit Font(void* ttfFont) : m_font(ttfFont) {}
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    void* m_font;  // TTF_Font*, kept opaque so that this header needs no SDL
};

}  // namespace engine
