#pragma once
// Reserves the bottom of the game's interface for the banner: a strip whose height follows the
// banner's height, so that elements anchored above it are not covered by the ad. The network
// adapters show it and resize it when a banner loads.
// One lives for the whole run: the first keeps its canvas across scene loads; a later one destroys
// its own canvas.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"

class UIBanner : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// The interface canvas that holds the strip (set with the scene).
    engine::ObjectRef BannerCanvas;
    /// The strip, anchored at the bottom; its object is inactive until Show() (set with the scene).
    engine::ComponentRef<engine::RectTransform> Banner;

    /// The live instance, or nullptr.
    static UIBanner* Instance() { return s_instance.get(); }

    /// Activates / deactivates the strip's object.
    void Show();
    void Hide();
    /// Ads::BannerHeight = device scale × 50, then ResetSize(). `pd` has no effect.
    void ResetSize(int pd);
    /// Resizes the strip one frame later, only while it is active in the hierarchy.
    void ResetSize();
    /// Height = device scale × 5 + Ads::BannerHeight (+ the safe area's bottom inset on iOS),
    /// in canvas units; the strip stands on the bottom edge.
    void UpdateSize();
    /// The first ad network SDK's screen density factor; 1 when it is near 0, unknown or fails.
    static float GetDeviceScale();
    /// Where the first ad network SDK answers the density factor (set by its adapter); empty: 1.
    static void SetDeviceScaleSource(std::function<float()> source);

protected:
    void onCreate() override;
    /// ResetSize(int) before the first frame.
    void onStart() override;
    void onDestroy() override;

private:
    engine::Routine ResetSizeCo();
    static std::function<float()>& deviceScaleSource();

    static inline engine::ComponentRef<UIBanner> s_instance;
    engine::RoutineHandle m_resetSize;
};
