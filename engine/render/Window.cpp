/*
 * Creates an SDL window with an OpenGL 3.3 core context and wraps the SDL calls made on it. open()
 * works in stages and returns null at a stage it can't do without; the half-built object then goes
 * out of scope and its destructor releases what exists so far. The other methods hand the stored
 * handle to SDL and ask for the current state at every call.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/DriverAllocations.h"

namespace engine {

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    std::unique_ptr<Window> w(new Window());
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::error(std::string("window: cannot start video: ") + SDL_GetError());
            return nullptr;
        }
    }
    // SDL applies these attributes while it creates the window and the context, so they have to be
    // set before both calls.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    DriverAllocations driver;  // what the GL driver keeps for the process is not ours to free
    w->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
    if (!w->m_window) {
        Log::error(std::string("window: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (!w->m_context) {
        Log::error(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;
    }
    // A driver may refuse the swap interval. That isn't fatal, and it is logged only when vsync
    // was asked for.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
        Log::info(std::string("window: no vsync here (") + SDL_GetError() + ")");
    }
    // glGetString needs a current context; SDL_GL_CreateContext makes the new one current.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->m_glRenderer = name ? name : "unknown";
    glm::ivec2 size = w->drawableSize();
    Log::info("window " + std::to_string(size.x) + "x" + std::to_string(size.y) + " on " + w->m_glRenderer + " (" +
              SDL_GetCurrentVideoDriver() + ")");
    return w;
}

Window::~Window() {
    // The context goes before the window it draws to. The null checks cover an open() that gave up
    // halfway.
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    // SDL's video stays up until the process ends: quitting it unloads the GL driver, and the few
    // bytes Mesa keeps for the process could then no longer be told apart from our own leaks.
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {w, h};
}

// The constant has several bits, the plain full-screen bit among them, so either full-screen mode
// counts.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::toggleFullscreen() {
    if (SDL_SetWindowFullscreen(m_window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::warning(std::string("window: cannot switch full screen: ") + SDL_GetError());
    }
}

void Window::swap() { SDL_GL_SwapWindow(m_window); }

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    // SDL gives 0 for a rate it doesn't know, so callers must check for 0 before dividing by the
    // result.
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

}  // namespace engine
