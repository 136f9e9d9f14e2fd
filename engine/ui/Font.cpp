/*
 * Keeps one open font for each weight and pixel size, and starts the font library when a font is
 * first needed. Measuring and rendering then work on the open font, one line at a time. The cache
 * owns the fonts and callers get plain pointers, so clearing it ends the life of every Font handed
 * out.
 */
#include "engine/ui/Font.h"

#include <map>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Fonts {
    std::map<std::pair<bool, int>, std::unique_ptr<Font>> open;
    // Once set, no further start of the library is attempted from here.
    bool initFailed = false;
    // Shared by both weights and all sizes, so a missing file is not logged again for each new
    // size.
    bool missingLogged = false;
};

TTF_Font* ttf(void* font) { return static_cast<TTF_Font*>(font); }

Fonts& fonts() {
    static Fonts f;
    return f;
}

}  // namespace

Font* Font::get(bool bold, int pixelSize) {
    Fonts& f = fonts();
    // Zero and negative sizes share the one-pixel entry.
    if (pixelSize < 1) pixelSize = 1;
    auto key = std::make_pair(bold, pixelSize);
    if (!TTF_WasInit() && !f.open.empty()) {
        // Someone shut the font library down (a renderer that had started it): the open fonts
        // went with it and must not be closed again.
        for (auto& [k, font] : f.open)
            font->m_font = nullptr;
        f.open.clear();
    }
    if (auto it = f.open.find(key); it != f.open.end()) return it->second.get();
    if (f.initFailed) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        f.initFailed = true;
        Log::error(std::string("font: cannot start the font library: ") + TTF_GetError());
        return nullptr;
    }
    // A failed open is not cached: the next request for this key tries the file again.
    TTF_Font* font = TTF_OpenFont(bold ? kBold : kRegular, pixelSize);
    if (!font) {
        if (!f.missingLogged)
            Log::error(std::string("font: cannot open ") + (bold ? kBold : kRegular) + ": " + TTF_GetError());
        f.missingLogged = true;
        return nullptr;
    }
    auto made = std::make_unique<Font>(font);
    Font* raw = made.get();
    f.open[key] = std::move(made);
    return raw;
}

void Font::closeAll() { fonts().open.clear(); }

Font::~Font() {
    // The library may already be shut down when the static cache is destroyed at exit, and closing
    // a font after that is invalid.
    if (m_font && TTF_WasInit()) TTF_CloseFont(ttf(m_font));
}

glm::vec2 Font::measure(std::string_view utf8) const {
    // An empty line has no width but keeps its height, so that it still takes up room.
    if (utf8.empty()) return {0.0f, static_cast<float>(TTF_FontHeight(ttf(m_font)))};
    // The library needs a terminating zero, which a string_view does not promise.
    std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(ttf(m_font), text.c_str(), &w, &h) != 0)
        return {0.0f, static_cast<float>(TTF_FontHeight(ttf(m_font)))};
    return {static_cast<float>(w), static_cast<float>(h)};
}

float Font::lineSkip() const { return static_cast<float>(TTF_FontLineSkip(ttf(m_font))); }

std::shared_ptr<const Texture> Font::render(std::string_view utf8) const {
    if (utf8.empty()) return nullptr;
    std::string text(utf8);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(ttf(m_font), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return nullptr;
    // On a little-endian machine this format lies in memory as the bytes red, green, blue, alpha.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return nullptr;
    const auto w = static_cast<size_t>(rgba->w), h = static_cast<size_t>(rgba->h);
    const auto pitch = static_cast<size_t>(rgba->pitch);
    std::vector<std::uint8_t> px(w * h * 4);
    for (size_t y = 0; y < h; ++y) {
        // Rows are copied one by one because the surface may pad them: the pitch can exceed four
        // bytes per pixel times the width.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * pitch;
        std::copy(row, row + w * 4, px.begin() + static_cast<std::ptrdiff_t>(y * w * 4));
    }
    auto t = std::make_shared<Texture>(rgba->w, rgba->h, std::move(px), "text:" + text);
    SDL_FreeSurface(rgba);
    t->repeat = false;
    t->mipmaps = false;
    return t;
}

}  // namespace engine
