#pragma once
// The order in which the frame loop calls the systems: within every phase (frame start, physics
// step, frame update, late frame, render, frame end) the World calls each registered system in
// the order of this list, top first. Every system names its place here, so the whole order reads
// in one spot instead of being spread over numbers in each system's header.
//
// The list names systems of the layers above the engine too (the ad SDK events, the service
// stand-ins, the scenario runner): only as places in the order; the engine knows nothing else of
// them.

namespace engine {

enum class SystemOrder {
    /// The ad SDKs' events posted since the last frame, before anything else looks at the ads.
    AdEvents,
    /// The ad network sandboxes: loads and shows that finish this frame.
    AdSandboxes,
    /// The remote-configuration service: fetches that finish this frame.
    RemoteConfig,
    /// Physics-step tweens, before the simulation's step moves what they set.
    Tweens,
    /// A scenario feeds its fingers and settings before the input reads the frame.
    Scenario,
    /// A replay feeds the recorded fingers before the input reads the frame.
    InputReplay,
    /// The bot decides its finger after a scenario, before the input reads the frame.
    AutoPlayer,
    /// The fingers of the frame, handed to the interface.
    Input,
    /// The developer menu of a --dev run: its keys and gestures, after the input read them.
    DevMenu,
    /// The simulated phone (screen size, vibration).
    Device,
    /// Virtual cameras, after the after-frame hooks.
    CameraRig,
    /// The social SDK's answers.
    Social,
    /// The sound output's clock.
    Audio,
    /// A recording writes its frame's line once the frame is over.
    InputRecording,
    /// --open: opens its screen once the run screen is up.
    OpenOnStart,
    /// The simulation, after the step tweens.
    Physics,
    /// The user interface lays out and hands its pictures over before the renderer draws.
    Interface,
    /// The analytics service, late in the end phase: after anything else that may still send.
    Analytics,
    /// Drawn after every other system's render phase.
    Renderer,
};

}  // namespace engine
