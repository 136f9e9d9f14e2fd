#include "CurvePlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace levels {

namespace {

constexpr int kWidth = 1200, kHeight = 560;
constexpr int kLeft = 70, kRight = 80, kTop = 60, kBottom = 50;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Colour {
    Uint8 r, g, b;
};
constexpr std::array<Colour, 6> kSkillColours = {{
    {214, 69, 65},
    {41, 128, 185},
    {39, 174, 96},
    {142, 68, 173},
    {230, 126, 34},
    {22, 160, 133},
}};

class Canvas {
public:
    Canvas(SDL_Renderer* r, TTF_Font* f) : m_r(r), m_font(f) {}
    void colour(Colour c, Uint8 a = 255) { SDL_SetRenderDrawColor(m_r, c.r, c.g, c.b, a); }
    void line(float x0, float y0, float x1, float y1, int thickness) {
        for (int k = 0; k < thickness; ++k) {
            const float o = static_cast<float>(k) - static_cast<float>(thickness - 1) / 2.0f;
            const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
            SDL_RenderDrawLineF(m_r, x0 + (steep ? o : 0), y0 + (steep ? 0 : o), x1 + (steep ? o : 0),
                                y1 + (steep ? 0 : o));
        }
    }
    void dot(float x, float y, int radius) {
        const SDL_FRect rect{x - static_cast<float>(radius), y - static_cast<float>(radius),
                             2.0f * static_cast<float>(radius), 2.0f * static_cast<float>(radius)};
        SDL_RenderFillRectF(m_r, &rect);
    }
    // align: 0 left, 1 centre, 2 right of x; y is the text's middle
    void text(const std::string& s, int x, int y, Colour c, int align = 0) {
        if (!m_font || s.empty()) return;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(m_font, s.c_str(), SDL_Color{c.r, c.g, c.b, 255});
        if (!surface) return;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(m_r, surface);
        SDL_Rect dst{x - (align == 1   ? surface->w / 2
                          : align == 2 ? surface->w
                                       : 0),
                     y - surface->h / 2, surface->w, surface->h};
        if (texture) {
            SDL_RenderCopy(m_r, texture, nullptr, &dst);
            SDL_DestroyTexture(texture);
        }
        SDL_FreeSurface(surface);
    }

private:
    SDL_Renderer* m_r;
    TTF_Font* m_font;
};

}  // namespace

bool plotCurve(const std::vector<SkillTable>& tables, const std::filesystem::path& file, std::string& why) {
    if (tables.empty() || tables.front().rows.empty()) {
        why = "no levels to draw";
        return false;
    }
    const bool ttfWasUp = TTF_WasInit() != 0;
    if (!ttfWasUp && TTF_Init() != 0) {
        why = std::string("SDL2_ttf: ") + TTF_GetError();
        return false;
    }
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(
        surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr, SDL_DestroyRenderer);
    TTF_Font* font = TTF_OpenFont(kFont, 14);
    bool ok = false;
    if (!renderer) {
        why = std::string("SDL2: ") + SDL_GetError();
    } else {
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
        Canvas c(renderer.get(), font);
        const Colour ink{40, 44, 52}, grid{225, 228, 232}, grey{150, 150, 150};
        c.colour({255, 255, 255});
        SDL_RenderClear(renderer.get());

        const std::vector<LevelRow>& rows = tables.front().rows;
        const int first = rows.front().level, last = rows.back().level;
        const float plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
        auto xOf = [&](int level) {
            return last == first ? kLeft + plotW / 2
                                 : kLeft + plotW * static_cast<float>(level - first) / static_cast<float>(last - first);
        };
        auto yRate = [&](double rate) { return kTop + plotH * static_cast<float>(1.0 - rate); };
        auto yValue = [&](double value) {
            const double k = std::clamp(std::log2(std::max(value, 2.0)), 1.0, 11.0);
            return kTop + plotH * static_cast<float>(1.0 - (k - 1.0) / 10.0);
        };

        // Grid and axes
        for (int p = 0; p <= 100; p += 20) {
            c.colour(grid);
            c.line(kLeft, yRate(p / 100.0), kLeft + plotW, yRate(p / 100.0), 1);
            c.text(std::to_string(p) + " %", kLeft - 8, static_cast<int>(yRate(p / 100.0)), ink, 2);
        }
        for (int k = 1; k <= 11; k += 2) {
            const int v = 1 << k;
            c.text(std::to_string(v), kLeft + static_cast<int>(plotW) + 8, static_cast<int>(yValue(v)), ink, 0);
        }
        const int step = std::max(1, (last - first + 1) / 10 >= 5 ? 10 : 5);
        for (int level = first; level <= last; ++level) {
            if (level != first && level % step != 0) continue;
            c.colour(grid);
            c.line(xOf(level), kTop, xOf(level), kTop + plotH, 1);
            c.text(std::to_string(level), static_cast<int>(xOf(level)), static_cast<int>(kTop + plotH) + 14, ink, 1);
        }
        c.colour(ink);
        c.line(kLeft, kTop, kLeft, kTop + plotH, 1);
        c.line(kLeft, kTop + plotH, kLeft + plotW, kTop + plotH, 1);
        c.line(kLeft + plotW, kTop, kLeft + plotW, kTop + plotH, 1);
        c.text("level", kLeft + static_cast<int>(plotW) / 2, kHeight - 14, ink, 1);
        c.text("win rate", 8, kTop - 22, ink, 0);
        c.text("value", kWidth - 8, kTop - 22, ink, 2);

        // The possible value, then per skill the mean value (thin, dotted) and the win rate (thick)
        c.colour(grey);
        for (size_t i = 1; i < rows.size(); ++i)
            c.line(xOf(rows[i - 1].level), yValue(rows[i - 1].possible), xOf(rows[i].level), yValue(rows[i].possible),
                   1);
        int legendX = kLeft + 110;
        c.line(static_cast<float>(legendX), kTop - 22, static_cast<float>(legendX + 24), kTop - 22, 1);
        c.text("possible value", legendX + 30, kTop - 22, ink);
        legendX += 150;
        for (size_t s = 0; s < tables.size(); ++s) {
            const Colour col = kSkillColours[s % kSkillColours.size()];
            const std::vector<LevelRow>& r = tables[s].rows;
            c.colour(col, 150);
            for (size_t i = 0; i < r.size(); ++i) {
                c.dot(xOf(r[i].level), yValue(r[i].meanValue), 2);
                if (i > 0)
                    c.line(xOf(r[i - 1].level), yValue(r[i - 1].meanValue), xOf(r[i].level), yValue(r[i].meanValue), 1);
            }
            c.colour(col);
            for (size_t i = 1; i < r.size(); ++i)
                c.line(xOf(r[i - 1].level), yRate(r[i - 1].winRate()), xOf(r[i].level), yRate(r[i].winRate()), 3);
            char label[64];
            std::snprintf(label, sizeof label, "skill %.2f: win rate, mean value",
                          static_cast<double>(tables[s].skill));
            c.line(static_cast<float>(legendX), kTop - 22, static_cast<float>(legendX + 24), kTop - 22, 3);
            c.text(label, legendX + 30, kTop - 22, ink);
            legendX += 270;
        }
        SDL_RenderPresent(renderer.get());
        if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
            why = std::string("cannot write ") + file.string() + ": " + IMG_GetError();
        } else {
            ok = true;
        }
    }
    if (font) TTF_CloseFont(font);
    renderer.reset();
    surface.reset();
    if (!ttfWasUp) TTF_Quit();
    return ok;
}

}  // namespace levels
