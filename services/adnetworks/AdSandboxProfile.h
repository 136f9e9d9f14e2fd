#pragma once
// What the simulated ad networks do in one run (--ads-sandbox FILE), a JSON object with one member
// per network, named as the network names itself ("admob", "fb ad", "Unity Ads"):
//
//   {"admob": {"fill": 0.7, "latency_ms": 800, "viewer": "watch", "thread": "other",
//              "silent": false, "show_seconds": 5, "reward": "before_close",
//              "units": {"ca-app-pub-3940256099942544/1033173712": {"fill": "never"}}}}
//
//   fill          "always", "never" or a chance from 0 to 1, drawn from the run's seed
//   latency_ms    from a load request to its answer (real time)
//   viewer        what the person in front of a headless run does with a shown ad: "watch" to
//                 the end, "close" early (half-way through, no reward), "tap" it and watch on
//   thread        which thread raises the network's events: "main" or "other"
//   silent        after a show the network raises nothing more (no open, no close)
//   show_seconds  how long a full-screen ad runs before it closes itself
//   reward        a rewarded ad grants its reward "before_close" or "after_close"
//
// A unit's entry starts from its network's values. Every member is optional; without a profile
// every unit fills after a short latency and the viewer watches to the end.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace services {

enum class AdFill { Always, Never, Chance };
enum class AdViewer { Watch, CloseEarly, Tap };
enum class AdEventThread { Main, Other };

/// The rules for one ad unit (or placement) of one network.
struct AdUnitRule {
    AdFill fill = AdFill::Always;
    double fillChance = 1.0;      // with AdFill::Chance: the chance that a load fills, 0..1
    double latencySeconds = 0.4;  // real seconds from a load request to its answer
    AdViewer viewer = AdViewer::Watch;
    AdEventThread thread = AdEventThread::Main;
    bool silentAfterShow = false;
    double showSeconds = 5.0;  // real seconds a full-screen ad runs when watched to the end
    bool rewardAfterClose = false;
};

struct AdSandboxProfile {
    struct Network {
        AdUnitRule defaults;
        std::map<std::string, AdUnitRule, std::less<>> units;
    };
    /// The networks that the profile names, by their own names.
    std::map<std::string, Network, std::less<>> networks;

    /// The rules of `unit` of `network`: its own entry, else its network's, else the plain rules.
    const AdUnitRule& rule(std::string_view network, std::string_view unit) const;

    /// Reads a profile text; nothing (and `error` set) when it is not a valid profile.
    static std::optional<AdSandboxProfile> parse(std::string_view text, std::string& error);
    /// Reads the profile file; a missing or bad file is logged and gives the plain profile.
    static AdSandboxProfile load(const std::filesystem::path& file);
};

}  // namespace services
