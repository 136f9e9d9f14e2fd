/*
 * Turns a JSON profile into the rules the simulated ad networks follow and looks those rules up
 * per unit. load() reads the file and hands its text to parse(), which runs readRule() once for a
 * network's defaults and once more for each unit, on a copy of those defaults. One bad member
 * rejects the whole text, and load() then logs the reason and falls back to an empty profile, in
 * which rule() finds nothing and answers with the plain rules.
 */
#include "services/adnetworks/AdSandboxProfile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace services {
namespace {

// Names are matched exactly, case and spaces included, and an unlisted one rejects the profile.
// The message in parse() spells the same names out, so a change here belongs there too.
const char* const kNetworks[] = {"admob", "fb ad", "Unity Ads"};

// Reads the rule members of `j` over `rule`; false with `error` set on a bad member.
bool readRule(const nlohmann::json& j, AdUnitRule& rule, std::string& error, const std::string& where) {
    if (!j.is_object()) {
        error = where + " must be an object";
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        // parse() reads this member itself once the defaults are complete; without the skip it
        // would end as an unknown member below.
        if (key == "units") continue;
        if (key == "fill") {
            if (value.is_string() && value == "always") {
                rule.fill = AdFill::Always;
            } else if (value.is_string() && value == "never") {
                rule.fill = AdFill::Never;
            } else if (value.is_number() && value.get<double>() >= 0.0 && value.get<double>() <= 1.0) {
                // A chance sets two fields: 0.7 gives Chance with fillChance 0.7. The words above
                // leave fillChance alone, since it counts only with Chance.
                rule.fill = AdFill::Chance;
                rule.fillChance = value.get<double>();
            } else {
                error = where + ": \"fill\" must be \"always\", \"never\" or a chance from 0 to 1";
                return false;
            }
        } else if (key == "latency_ms" || key == "show_seconds") {
            // An hour is far beyond any ad; a larger number is a mistake that would hang the run.
            const double most = key == "latency_ms" ? 3600000.0 : 3600.0;
            if (!value.is_number() || !(value.get<double>() >= 0.0 && value.get<double>() <= most)) {
                error = where + ": \"" + key + "\" must be a number from 0 to " +
                        (key == "latency_ms" ? std::string("3600000") : std::string("3600"));
                return false;
            }
            // The profile gives milliseconds, the rule keeps seconds: 800 becomes 0.8.
            // show_seconds is in seconds already and is stored as read.
            if (key == "latency_ms")
                rule.latencySeconds = value.get<double>() / 1000.0;
            else
                rule.showSeconds = value.get<double>();
        } else if (key == "viewer") {
            if (value == "watch") {
                rule.viewer = AdViewer::Watch;
            } else if (value == "close") {
                rule.viewer = AdViewer::CloseEarly;
            } else if (value == "tap") {
                rule.viewer = AdViewer::Tap;
            } else {
                error = where + ": \"viewer\" must be \"watch\", \"close\" or \"tap\"";
                return false;
            }
        } else if (key == "thread") {
            if (value == "main") {
                rule.thread = AdEventThread::Main;
            } else if (value == "other") {
                rule.thread = AdEventThread::Other;
            } else {
                error = where + ": \"thread\" must be \"main\" or \"other\"";
                return false;
            }
        } else if (key == "silent") {
            if (!value.is_boolean()) {
                error = where + ": \"silent\" must be true or false";
                return false;
            }
            rule.silentAfterShow = value.get<bool>();
        } else if (key == "reward") {
            if (value == "before_close") {
                rule.rewardAfterClose = false;
            } else if (value == "after_close") {
                rule.rewardAfterClose = true;
            } else {
                error = where + ": \"reward\" must be \"before_close\" or \"after_close\"";
                return false;
            }
        } else {
            error = where + ": unknown member \"" + key + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

// Unit entries are stored complete, so the first match is the answer and nothing is merged here.
// The reference points into this profile or to the static plain rule, so a caller may hold it only
// while the profile lives and keeps that entry.
const AdUnitRule& AdSandboxProfile::rule(std::string_view network, std::string_view unit) const {
    static const AdUnitRule plain;
    auto n = networks.find(network);
    if (n == networks.end()) return plain;
    if (auto u = n->second.units.find(unit); u != n->second.units.end()) return u->second;
    return n->second.defaults;
}

std::optional<AdSandboxProfile> AdSandboxProfile::parse(std::string_view text, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    AdSandboxProfile p;
    for (const auto& [name, value] : j.items()) {
        bool known = false;
        for (const char* n : kNetworks)
            known = known || name == n;
        if (!known) {
            error = "unknown network \"" + name + "\" (the networks are \"admob\", \"fb ad\" and \"Unity Ads\")";
            return std::nullopt;
        }
        Network net;
        // The defaults must be read before the units, which copy them. This also proves that value
        // is an object before its units are looked up.
        if (!readRule(value, net.defaults, error, "\"" + name + "\"")) return std::nullopt;
        if (auto u = value.find("units"); u != value.end()) {
            if (!u->is_object()) {
                error = "\"" + name + "\": \"units\" must be an object of unit id -> rules";
                return std::nullopt;
            }
            for (const auto& [unit, rules] : u->items()) {
                // With a network fill of 0.7 and latency_ms 800, a unit that says only "never" for
                // fill keeps the 0.8 seconds.
                AdUnitRule r = net.defaults;
                if (!readRule(rules, r, error, "\"" + name + "\" unit \"" + unit + "\"")) return std::nullopt;
                net.units.emplace(unit, r);
            }
        }
        p.networks.emplace(name, std::move(net));
    }
    return p;
}

AdSandboxProfile AdSandboxProfile::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::error("ad sandbox: cannot read the profile " + file.string() + "; every unit fills");
        return {};
    }
    std::ostringstream s;
    s << in.rdbuf();
    std::string error;
    if (auto p = parse(s.str(), error)) return *p;
    engine::Log::error("ad sandbox: the profile " + file.string() + " is not usable (" + error + "); every unit fills");
    return {};
}

}  // namespace services
