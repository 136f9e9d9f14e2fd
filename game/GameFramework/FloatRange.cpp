/*
 * Turns text or a template field into a FloatRange. Parse and the text branch of readField both
 * rely on TryParse, which cuts the text at its dashes and passes each piece to readPiece. On bad
 * text Parse logs and returns 0..0, while readField reports through the reader and leaves out as
 * it was.
 */
#include "game/GameFramework/FloatRange.h"

#include <charconv>
#include <string>
#include <system_error>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"

namespace {

std::string_view trim(std::string_view s) {
    const char* space = " \t\r\n";
    std::size_t b = s.find_first_not_of(space);
    // Without this return, substr would throw for a blank piece, since npos lies past its end.
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(space) - b + 1);
}

// A whole piece as a decimal float ("+" allowed in front); nothing otherwise.
std::optional<float> readPiece(std::string_view piece) {
    piece = trim(piece);
    // from_chars takes no leading plus sign, so it is dropped first.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty()) return std::nullopt;
    float value = 0.0f;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The number must fill the piece: "2x" is refused, not read as 2.
    if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<FloatRange> FloatRange::TryParse(std::string_view s) {
    std::size_t dash = s.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    std::string_view rest = s.substr(dash + 1);
    std::optional<float> min = readPiece(s.substr(0, dash));
    // With no second dash, find gives npos and substr takes the whole rest; "0.5-2-9" leaves "2-9"
    // and gives Max 2.
    std::optional<float> max = readPiece(rest.substr(0, rest.find('-')));
    if (!min || !max) return std::nullopt;
    return FloatRange{*min, *max};
}

FloatRange FloatRange::Parse(std::string_view s) {
    if (std::optional<FloatRange> range = TryParse(s)) return *range;
    engine::Log::error("FloatRange.Parse: \"" + std::string(s) + "\" is not a range \"Min-Max\" (for example 0.5-2)");
    return FloatRange{};
}

void readField(const engine::FieldReader& r, FloatRange& out) {
    if (r.isString()) {
        std::string text = r.string();
        if (std::optional<FloatRange> range = FloatRange::TryParse(text)) {
            out = *range;
        } else {
            r.error("\"" + text + "\" is not a range \"Min-Max\" (for example 0.5-2)");
        }
        return;
    }
    if (!r.isObject()) {
        r.error("expected a float range {\"Min\", \"Max\"} or a text \"Min-Max\"");
        return;
    }
    if (r.has("Min")) out.Min = r.member("Min").floatNumber(out.Min);
    if (r.has("Max")) out.Max = r.member("Max").floatNumber(out.Max);
}
