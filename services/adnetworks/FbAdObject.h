#pragma once
// What every ad of the second network shares: created for a placement id, registered with the
// scene object that receives its callbacks (events come only while that object lives), loaded
// (one load at a time; an empty placement id never fills), valid while loaded and younger than an
// hour, disposed. It logs its impression once shown and may be clicked.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/ObjectRef.h"

namespace services {

class FbAdObject : public std::enable_shared_from_this<FbAdObject> {
public:
    virtual ~FbAdObject() = default;

    // Events
    std::function<void()> DidLoad;
    std::function<void(const std::string& error)> DidFailWithError;
    std::function<void()> WillLogImpression;
    std::function<void()> DidClick;

    // Operations
    /// Events come only while `owner` lives.
    void Register(const engine::GameObject* owner);
    void LoadAd();
    /// Loaded, not yet used by a show, younger than an hour, not disposed.
    bool IsValid() const;
    virtual void Dispose();

    const std::string& placementId() const { return m_placement; }

protected:
    explicit FbAdObject(std::string placementId) : m_placement(std::move(placementId)) {}
    /// Traces `event` and runs `handler`, unless the ad is disposed or its scene object is gone.
    void raise(const char* event, const std::function<void()>& handler);
    /// A show step that raises `event` with `handler` (read when the event comes) while the ad lives.
    std::function<void()> step(const char* event, std::function<void()> handler);
    /// A valid ad is used up by its show: true (and the ad is no longer valid) when it could show.
    bool beginShow();
    bool loaded() const { return m_loaded && !m_disposed; }
    bool disposed() const { return m_disposed; }

private:
    std::string m_placement;
    engine::ObjectRef m_owner;
    bool m_registered = false;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_disposed = false;
    double m_loadedAt = 0.0;
};

}  // namespace services
