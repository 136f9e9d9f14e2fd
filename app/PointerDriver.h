#pragma once
// What a scenario needs from the input and UI layers to act as a finger: press, move and release
// at screen positions (pixels, origin bottom-left as the camera gives them), find a tappable
// control by path, press a key, and take a screenshot in a window.

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include <glm/glm.hpp>

namespace app {

class PointerDriver {
public:
    virtual ~PointerDriver() = default;

    /// The screen size in pixels.
    virtual glm::vec2 screenSize() const = 0;
    virtual void press(const glm::vec2& position) = 0;
    virtual void move(const glm::vec2& position) = 0;
    virtual void release(const glm::vec2& position) = 0;
    /// The screen position at the centre of the active, tappable control whose path ends with
    /// `path`, or why there is none.
    virtual std::variant<glm::vec2, std::string> findTappable(std::string_view path) = 0;
    /// Presses the key named `name` ("F1") as the window would.
    virtual void key(std::string_view name) = 0;
    /// Saves the last drawn frame; false with a reason when there is no window.
    virtual bool screenshot(const std::filesystem::path& file, std::string& why) = 0;
};

}  // namespace app
