#pragma once
// The social SDK starter: one per process, kept across scene loads; it starts every reporting
// service of its list (the social SDK's FBWrapper) and then marks analytics as started.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/analytics/IAnalysis.h"

class Analysis : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// The live starter, or nullptr.
    static Analysis* Instance() { return s_instance.get(); }

    /// Makes the FBWrapper, starts every service of the list in order, sets
    /// Game::IsAnalysisInited.
    void Init();

    std::vector<std::shared_ptr<IAnalysis>> list;  // the services it started

protected:
    /// A second copy destroys its object; the first stays across scene loads and starts.
    void onCreate() override;
    void onDestroy() override;

private:
    static inline engine::ComponentRef<Analysis> s_instance;
};
