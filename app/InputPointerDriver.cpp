/*
 * Plays a scenario's pointer and keys by feeding made-up events into Input, and finds the controls
 * to aim at through the interface's layout. It keeps no pointer state, so the caller must send
 * press, moves and release in a sensible order. Screenshots go through the renderer.
 */
#include "app/InputPointerDriver.h"

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {
// The scenario's finger is the mouse's: id 0, like the left button in a window.
engine::Input::FingerEvent event(engine::Input::FingerEvent::Kind kind, const glm::vec2& at) {
    engine::Input::FingerEvent e;
    e.kind = kind;
    // Press, move and release share this id, so they belong to one finger.
    e.id = 0;
    e.position = at;
    e.isMouse = true;
    return e;
}
}  // namespace

InputPointerDriver::InputPointerDriver(engine::Input& input, engine::UiSystem& ui, engine::Renderer& renderer,
                                       bool window)
    : m_input(input), m_ui(ui), m_renderer(renderer), m_window(window) {}

glm::vec2 InputPointerDriver::screenSize() const { return glm::vec2(m_renderer.pixelSize()); }

void InputPointerDriver::press(const glm::vec2& p) { m_input.feed(event(engine::Input::FingerEvent::Kind::Press, p)); }
void InputPointerDriver::move(const glm::vec2& p) { m_input.feed(event(engine::Input::FingerEvent::Kind::Move, p)); }
void InputPointerDriver::release(const glm::vec2& p) {
    m_input.feed(event(engine::Input::FingerEvent::Kind::Release, p));
}

std::variant<glm::vec2, std::string> InputPointerDriver::findTappable(std::string_view path) {
    m_ui.layout();  // what the screen shows now, even if the window changed size this frame
    std::string why;
    if (auto at = m_ui.findTappable(path, why)) return *at;
    // The interface's own reason comes first; the general text makes sure a failure is never
    // blank.
    return why.empty() ? "no tappable control " + std::string(path) : why;
}

void InputPointerDriver::key(std::string_view name) { m_input.feedKey(name); }

bool InputPointerDriver::screenshot(const std::filesystem::path& file, std::string& why) {
    if (!m_window) {
        why = "no window in this run";
        return false;
    }
    // True means that the request was handed on, not that the file exists yet.
    m_renderer.requestScreenshot(file);
    return true;
}

}  // namespace app
