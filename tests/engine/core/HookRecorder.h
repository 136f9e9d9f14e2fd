/*
 * Turns the hooks it overrides into "label.hook" entries, such as "r.create", appended to a vector
 * held outside the component. Recorders that share one vector thus show the order of hooks across
 * objects. The vector is not owned: it must outlive the component, or the pointer must be set to
 * null before it goes.
 */
#pragma once
// A component that writes every hook it receives into a shared journal, for lifecycle tests.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace testing_support {

class HookRecorder : public engine::Component {
public:
    HookRecorder() = default;
    explicit HookRecorder(std::vector<std::string>* j, std::string l = "r") : journal(j), label(std::move(l)) {}

    std::vector<std::string>* journal = nullptr;
    std::string label = "r";

    void log(const std::string& hook) {
        // Without a journal the hook passes unrecorded.
        if (journal) journal->push_back(label + "." + hook);
    }

protected:
    void onCreate() override { log("create"); }
    void onEnable() override { log("enable"); }
    void onStart() override { log("start"); }
    void onUpdate() override { log("update"); }
    void onPhysicsStep() override { log("step"); }
    void onLateUpdate() override { log("late"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }
    void onAppPause(bool paused) override { log(paused ? "pause" : "resume"); }
};

}  // namespace testing_support
