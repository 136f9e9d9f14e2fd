#pragma once
// The content check for developers and level designers: every scene, template and data asset
// under the asset root is really instantiated in a world that has every type registered, and
// every name in it that resolves to nothing (a component type, a field, an object reference, a
// template, an asset, an operation a button or an animation event calls) is reported with the
// file and the member named. At run time the same faults are only error lines and the game goes
// on; this check is what makes them fail.
//
//   ContentCheck check(world);
//   for (const ContentProblem& p : check.run()) std::cout << p.file << ": " << p.message << "\n";

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// One warning or error line that checking one file wrote.
struct ContentProblem {
    std::string file;     // the asset path, extension left off ("Scene/Main")
    std::string message;  // the log line, which names the object, component and field
};

class ContentCheck {
public:
    explicit ContentCheck(World& world) : m_world(world) {}

    /// Every .json file under the asset root, in path order; the problems of all of them.
    std::vector<ContentProblem> run();
    /// One file by asset path: a scene (under "Scene/"), a template (an "objects" list with one
    /// root) or a data asset ({"type", "fields"}). Anything else is a problem of its own.
    std::vector<ContentProblem> checkFile(std::string_view path);
    /// The asset paths run() checks.
    std::vector<std::string> files() const;

private:
    /// Destroys everything the file made and runs a frame, so that deferred destruction ends.
    void clearWorld();
    World& m_world;
};

}  // namespace engine
