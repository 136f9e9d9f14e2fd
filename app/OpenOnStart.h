#pragma once
// --open NAME: opens a screen through ScreenOpeners once the run screen is up (the game controller
// in `Gaming` with its level loaded), as a control bound to it would, once. A screen that cannot
// open (its scene or template missing) ends the run with exit 4 and one error line.

#include <functional>
#include <string>

#include "engine/core/System.h"

namespace engine {
class World;
}

namespace app {

class OpenOnStart final : public engine::System {
public:
    static constexpr int kFailedExitCode = 4;

    /// `exit` ends the run (at the end of the frame) with an exit code.
    OpenOnStart(engine::World& world, std::string screen, std::function<void(int)> exit);
    ~OpenOnStart() override;
    OpenOnStart(const OpenOnStart&) = delete;
    OpenOnStart& operator=(const OpenOnStart&) = delete;

    bool done() const { return m_done; }
    void frameEnd() override;
    engine::SystemOrder order() const override { return engine::SystemOrder::OpenOnStart; }

private:
    engine::World& m_world;
    std::string m_screen;
    std::function<void(int)> m_exit;
    bool m_done = false;
};

}  // namespace app
