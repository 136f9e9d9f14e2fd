#pragma once
// The game's window with its OpenGL 3.3 core context (SDL2). Works on a GPU, on Mesa's software
// renderer under X, and with no display at all through SDL's offscreen video driver.

#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    int width = 540;  // pixels; portrait like a phone
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Twofold";
};

class Window {
public:
    /// Opens the window and its GL context; nullptr (with the reason logged) when it cannot.
    static std::unique_ptr<Window> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Pixels that GL draws into (differs from the window size on high-density screens).
    glm::ivec2 drawableSize() const;
    /// Switches between a window and the whole screen.
    void toggleFullscreen();
    bool fullscreen() const;
    /// Shows the frame that was drawn.
    void swap();
    /// The refresh rate of the display the window is on, in frames a second; 0 when unknown.
    int refreshRate() const;
    SDL_Window* handle() const { return m_window; }
    /// The GL renderer's name ("llvmpipe (LLVM 15.0.6, 256 bits)" on the software renderer).
    const std::string& glRenderer() const { return m_glRenderer; }

private:
    Window() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    std::string m_glRenderer;
};

}  // namespace engine
