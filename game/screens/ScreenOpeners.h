#pragma once
// The screens that a scenario ({"open":"NAME"}), the command line (--open NAME) and the developer
// menu open by name. Each entry opens its screen exactly as a control bound to it would, through
// the screen manager or the game controller, and says first whether this build can open it: a
// screen whose class, template or scene is not there yet is refused with the reason. A screen's
// own code adds or replaces its entry with add() when it is built.
//
//   if (std::string why = ScreenOpeners::open(world, "PausedScreen"); !why.empty()) log(why);

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

class ScreenOpeners {
public:
    struct Entry {
        std::string name;  // as scripts write it ("PausedScreen")
        /// Why the screen cannot be opened in this run now; "" when it can.
        std::function<std::string(engine::World&)> missing;
        /// Opens it; called only when `missing` gave "".
        std::function<void(engine::World&)> open;
    };

    /// The entry of `name`, or nullptr when no screen has that name.
    static const Entry* find(std::string_view name);
    /// Every name, in the order the entries were added.
    static std::vector<std::string> names();
    /// The names joined by ", " (for messages about a wrong name).
    static std::string namesText();
    /// Adds an entry, or replaces the one of the same name.
    static void add(Entry entry);
    /// Opens `name`: "" when it opened, otherwise why not (unknown name, not built, no manager).
    static std::string open(engine::World& world, std::string_view name);

private:
    static std::vector<Entry>& entries();
};
