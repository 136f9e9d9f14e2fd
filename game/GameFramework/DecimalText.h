#pragma once
// Reading a 32-bit integer written in decimal, as stored lists and remote texts hold them.

#include <optional>
#include <string_view>

/// The integer in `text`: decimal digits with an optional leading sign, white space around them
/// allowed. Nothing for anything else, including a value outside the 32-bit range.
std::optional<int> parseDecimalInt(std::string_view text);
