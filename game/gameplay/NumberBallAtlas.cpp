/*
 * Paints one texture with a coloured cell for each ball value from 2 to 2048 and builds sphere
 * meshes whose texture coordinates cover just the cell of their value. The value's index ties the
 * parts together: it picks the palette colour, the cell's place in the grid and the printed label.
 * Both products are made on request by name, through the generators that registerGenerators
 * installs, so that call must come before the first request for either name.
 */
#include "game/gameplay/NumberBallAtlas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"

using engine::Color;
using engine::Log;
using engine::Texture;

namespace {

// If this font cannot be opened, an error is logged and the balls keep their colours but carry no
// numbers.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Bright, clearly different colours in value order, as a casual game's palette.
constexpr unsigned kPalette[NumberBallAtlas::kValues] = {
    0xffd23f,  // 2 yellow
    0xff9f1c,  // 4 orange
    0xff5a5f,  // 8 coral red
    0xff4fa3,  // 16 pink
    0xb15cff,  // 32 violet
    0x4f6dff,  // 64 blue
    0x21c7e8,  // 128 cyan
    0x2ec27e,  // 256 green
    0x9ad93c,  // 512 lime
    0xf5b700,  // 1024 gold
    0xe63946,  // 2048 red
};

struct Rgba {
    std::uint8_t r, g, b, a;
};

Rgba toRgba(const Color& c) {
    // Clamping comes before scaling, so out-of-range colours cannot wrap around in a byte; 0.5
    // becomes 128.
    auto ch = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), 255};
}

// Copies a white-on-transparent glyph picture into a cell with an outline, blending over the
// cell's colour; (cx, cy) is the centre in atlas pixels and `width` the wanted width.
void stampText(std::vector<std::uint8_t>& atlas, int atlasWidth, SDL_Surface* text, int cx, int cy, int width,
               int height) {
    // The surface must have four bytes per pixel with alpha last. Nothing here checks the atlas
    // bounds, so the caller has to keep the text and its outline inside the atlas.
    const auto* src = static_cast<const std::uint8_t*>(text->pixels);
    auto alphaAt = [&](float u, float v) -> float {
        int x = static_cast<int>(u * static_cast<float>(text->w));
        int y = static_cast<int>(v * static_cast<float>(text->h));
        if (x < 0 || y < 0 || x >= text->w || y >= text->h) return 0.0f;
        // Rows are stepped by pitch, not by width × 4, because a surface may pad its rows.
        const std::uint8_t* p = src + y * text->pitch + x * 4;
        return static_cast<float>(p[3]) / 255.0f;  // ABGR8888 in memory is R, G, B, A
    };
    const int outline = 4;
    // The loops run past the text box by the outline's width on each side, or the outline would be
    // cut off at the box.
    for (int y = -height / 2 - outline; y <= height / 2 + outline; ++y) {
        for (int x = -width / 2 - outline; x <= width / 2 + outline; ++x) {
            float u = (static_cast<float>(x) + static_cast<float>(width) / 2.0f) / static_cast<float>(width);
            float v = (static_cast<float>(y) + static_cast<float>(height) / 2.0f) / static_cast<float>(height);
            float fill = alphaAt(u, v);
            float edge = 0.0f;
            for (int oy = -outline; oy <= outline && edge < 1.0f; ++oy) {
                for (int ox = -outline; ox <= outline; ++ox) {
                    // Keeps the search to a disc of radius 4, which rounds the outline's corners:
                    // offset (4, 0) counts, (3, 3) does not, since 18 > 16.
                    if (ox * ox + oy * oy > outline * outline) continue;
                    // The strongest alpha within reach becomes the outline's strength. Offset (0,
                    // 0) is included, so the edge is at least as strong as the fill.
                    edge = std::max(edge, alphaAt(u + static_cast<float>(ox) / static_cast<float>(width),
                                                  v + static_cast<float>(oy) / static_cast<float>(height)));
                }
            }
            if (fill <= 0.0f && edge <= 0.0f) continue;
            std::uint8_t* d = &atlas[static_cast<size_t>(((cy + y) * atlasWidth + (cx + x)) * 4)];
            // Dark outline first, then the white number over it.
            for (int k = 0; k < 3; ++k) {
                float base = static_cast<float>(d[k]);
                // The outline is the cell's own colour at 35 %: a channel of 200 drops to about 70
                // at full edge, and full fill then lifts it to 255.
                float outlined = base + (base * 0.35f - base) * edge;
                d[k] = static_cast<std::uint8_t>(outlined + (255.0f - outlined) * fill);
            }
        }
    }
}

}  // namespace

int NumberBallAtlas::indexOf(int value) {
    for (int i = 0; i < kValues; ++i) {
        // 2 << i is the value of cell i: 2 gives 0, 8 gives 2 and 2048 gives 10. Anything else,
        // such as 3 or 4096, gives -1.
        if (value == (2 << i)) return i;
    }
    return -1;
}

Color NumberBallAtlas::colorOf(int value) {
    int i = indexOf(value);
    return i < 0 ? Color::white() : Color::hex(kPalette[i]);
}

glm::vec4 NumberBallAtlas::cellRect(int value) {
    // An unknown value borrows the cell of the 2, whereas colorOf answers white for it.
    int i = std::max(indexOf(value), 0);
    const float w = static_cast<float>(kColumns * kCellWidth);
    const float h = static_cast<float>(kRows * kCellHeight);
    // The rectangle is drawn in by the gutter on all four sides, so filtering at its border still
    // reads this cell's colour and not a neighbour's.
    float x0 = static_cast<float>((i % kColumns) * kCellWidth + kGutter);
    const int row = i / kColumns;
    float y0 = static_cast<float>(row * kCellHeight + kGutter);
    float x1 = x0 + static_cast<float>(kCellWidth - 2 * kGutter);
    float y1 = y0 + static_cast<float>(kCellHeight - 2 * kGutter);
    return {x0 / w, y0 / h, x1 / w, y1 / h};
}

std::shared_ptr<const Texture> NumberBallAtlas::makeTexture() {
    const int aw = kColumns * kCellWidth;
    const int ah = kRows * kCellHeight;
    std::vector<std::uint8_t> px(static_cast<size_t>(aw * ah * 4), 255);
    for (int i = 0; i < kColumns * kRows; ++i) {
        // The grid may hold more cells than there are values; the spare ones are white, and the
        // test keeps the palette index in range.
        Rgba c = toRgba(i < kValues ? Color::hex(kPalette[i]) : Color::white());
        int x0 = (i % kColumns) * kCellWidth;
        int y0 = (i / kColumns) * kCellHeight;
        for (int y = y0; y < y0 + kCellHeight; ++y) {
            for (int x = x0; x < x0 + kCellWidth; ++x) {
                std::uint8_t* d = &px[static_cast<size_t>((y * aw + x) * 4)];
                d[0] = c.r;
                d[1] = c.g;
                d[2] = c.b;
                d[3] = 255;
            }
        }
    }

    // Remembers whether this call started the font library, so that a library already in use
    // elsewhere is not shut down at the end.
    bool ownTtf = false;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            Log::error(std::string("number balls: cannot start the font library: ") + TTF_GetError());
        } else {
            ownTtf = true;
        }
    }
    TTF_Font* font = TTF_WasInit() ? TTF_OpenFont(kFont, 128) : nullptr;
    if (TTF_WasInit() && !font) Log::error(std::string("number balls: cannot open ") + kFont + ": " + TTF_GetError());
    for (int i = 0; font && i < kValues; ++i) {
        std::string label = std::to_string(2 << i);
        SDL_Surface* raw = TTF_RenderUTF8_Blended(font, label.c_str(), SDL_Color{255, 255, 255, 255});
        if (!raw) continue;
        // stampText reads raw bytes, so the rendered text is first brought to the one layout it
        // expects.
        SDL_Surface* text = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(raw);
        if (!text) continue;
        // A cell spans the whole ball: 360° across, 180° down, so a pixel covers the same angle
        // both ways at the equator. The number covers about 85° of latitude and up to 135° of
        // longitude, once on the front (u = 0.25 of the cell) and once on the back (u = 0.75).
        const float aspect = static_cast<float>(text->w) / static_cast<float>(text->h);
        int height = kCellHeight * 48 / 100;
        int width = std::min(static_cast<int>(static_cast<float>(height) * aspect), kCellWidth * 38 / 100);
        // Shrinks the height again when the width hit its cap, to keep the digits' proportions.
        // For a 400 × 200 cell and aspect 2, height 96 asks for width 192, which is capped at 152,
        // and the height becomes 77.
        height = std::min(height, static_cast<int>(static_cast<float>(width) / aspect) + 1);
        int x0 = (i % kColumns) * kCellWidth;
        int y0 = (i / kColumns) * kCellHeight;
        int cy = y0 + kCellHeight / 2;
        // Centred on the quarter points and at most 38 % of the cell wide, the two copies span
        // about 6–44 % and 56–94 % of it, so they neither meet nor reach the next cell.
        stampText(px, aw, text, x0 + kCellWidth / 4, cy, width, height);
        stampText(px, aw, text, x0 + kCellWidth * 3 / 4, cy, width, height);
        SDL_FreeSurface(text);
    }
    // The font has to be closed while the library is still running, hence before TTF_Quit.
    if (font) TTF_CloseFont(font);
    if (ownTtf) TTF_Quit();

    auto t = std::make_shared<Texture>(aw, ah, std::move(px), "NumberBalls");
    t->repeat = false;
    t->maxMipLevel = 3;  // an 8-pixel gutter survives three halvings
    return t;
}

void NumberBallAtlas::registerGenerators() {
    Texture::addGenerator("NumberBalls", [](std::string_view name) -> std::shared_ptr<const Texture> {
        // Only the exact name is answered; a longer name with the same beginning gets nullptr.
        return name == "NumberBalls" ? makeTexture() : nullptr;
    });
    constexpr std::string_view kBall = "NumberBall/";
    engine::Mesh::addGenerator(
        std::string(kBall), [kBall](std::string_view name) -> std::shared_ptr<const engine::Mesh> {
            // Relies on the name starting with the prefix; substr throws for a shorter one.
            std::string_view digits = name.substr(kBall.size());
            int value = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // The whole rest of the name must be a known value: "NumberBall/8" is built from cell
            // 2, while "NumberBall/8x", "NumberBall/3" and a bare "NumberBall/" are refused.
            if (ec != std::errc() || end != digits.data() + digits.size() || indexOf(value) < 0) return nullptr;
            glm::vec4 cell = cellRect(value);
            auto mesh =
                std::make_shared<engine::Mesh>(engine::primitives::sphere(0.5f, 32, 20, cell), std::string(name));
            // Distant balls are a few pixels across: a coarse sphere with the same texture mapping.
            mesh->setLowDetail(std::make_shared<const engine::Mesh>(engine::primitives::sphere(0.5f, 14, 9, cell),
                                                                    std::string(name) + "/low"));
            return mesh;
        });
}
