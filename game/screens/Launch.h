#pragma once
// The launch splash: shown from the first scene, it loads the main scene as the only scene, lives
// on through the load (it survives scene loads) and closes itself half a second later.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

class Launch : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// The live splash, or nullptr.
    static Launch* Instance() { return s_instance.get(); }
    /// Unregisters and removes the splash.
    void Close();

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    engine::Routine LaunchCo();
    void unregister();
    static inline engine::ComponentRef<Launch> s_instance;
};
