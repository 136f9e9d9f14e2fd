#pragma once
// The scenario's finger: presses, moves and releases fed to the input layer exactly as a mouse
// would make them (so they take the real pointer path into the interface and the game), taps
// aimed with the interface's own hit test, screenshots through the renderer.

#include "app/PointerDriver.h"

namespace engine {
class Input;
class Renderer;
class UiSystem;
}  // namespace engine

namespace app {

class InputPointerDriver final : public PointerDriver {
public:
    /// `window` tells whether a screenshot can be taken (there is a picture).
    InputPointerDriver(engine::Input& input, engine::UiSystem& ui, engine::Renderer& renderer, bool window);

    glm::vec2 screenSize() const override;
    void press(const glm::vec2& position) override;
    void move(const glm::vec2& position) override;
    void release(const glm::vec2& position) override;
    std::variant<glm::vec2, std::string> findTappable(std::string_view path) override;
    void key(std::string_view name) override;
    bool screenshot(const std::filesystem::path& file, std::string& why) override;

private:
    engine::Input& m_input;
    engine::UiSystem& m_ui;
    engine::Renderer& m_renderer;
    bool m_window;
};

}  // namespace app
