#pragma once
// A closed range of floats. Templates write it as {"Min": 0.5, "Max": 2} or as the text "0.5-2".
//
//   FloatRange r = FloatRange::Parse("0.5-2");   // Min 0.5, Max 2
//   r.Percent(1.25f) == 0.5f                    // not clamped: below Min < 0, above Max > 1

#include <optional>
#include <string_view>

namespace engine {
class FieldReader;
}

struct FloatRange {
    float Min = 0.0f;
    float Max = 0.0f;

    /// (Min + Max) × 0.5.
    float Midlle() const { return (Min + Max) * 0.5f; }
    /// Max − Min.
    float Distance() const { return Max - Min; }
    /// (x − Min) / (Max − Min), not clamped; an empty range (Min = Max) gives an infinite or NaN value.
    float Percent(float x) const { return (x - Min) / (Max - Min); }

    /// The text split at every "-": the first piece is Min, the second Max (decimal floats, white
    /// space around them allowed); further pieces are ignored. A negative bound cannot be written
    /// this way. A text without a second piece, or a piece that is not a number, is logged and
    /// gives the range 0..0 (see TryParse for a checked read).
    static FloatRange Parse(std::string_view s);
    /// The same reading without the log line: nothing when the text is not of that form.
    static std::optional<FloatRange> TryParse(std::string_view s);

    bool operator==(const FloatRange&) const = default;
};

/// Reads {"Min": a, "Max": b} (a missing member keeps its value) or a text for Parse.
void readField(const engine::FieldReader& r, FloatRange& out);
