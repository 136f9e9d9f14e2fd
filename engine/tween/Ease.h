#pragma once
// Named easing functions: how a tween's progress (0 at the start, 1 at the end) turns into the
// fraction of the way from the start value to the end value. The names are the standard ones and
// parse from text, so templates and tuning assets can name them ("OutQuad").

#include <optional>
#include <string_view>

namespace engine {

class FieldReader;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,  // the default ease of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Number of names in Ease.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The eased fraction for progress t in [0, 1]; 0 at t = 0 and 1 at t = 1 for every ease. Back and
/// Elastic overshoot below 0 or above 1 in between. t outside [0, 1] is clamped.
float evaluateEase(Ease ease, float t);

/// "OutQuad" for Ease::OutQuad.
const char* easeName(Ease ease);
/// The ease of a name ("OutQuad", case sensitive), or nothing.
std::optional<Ease> parseEase(std::string_view name);

/// Template field: a name ("OutBack") or its index in Ease; anything else logs and keeps `out`.
void readField(const FieldReader& r, Ease& out);

}  // namespace engine
