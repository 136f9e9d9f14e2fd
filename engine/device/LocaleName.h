#pragma once
// The language and country of a POSIX locale name such as "tr_TR.UTF-8".

#include <string>
#include <string_view>

namespace engine {

struct LocaleName {
    std::string language;  // lower case, e.g. "tr"; empty when the name gives none
    std::string country;   // two upper-case letters, e.g. "TR"; empty when the name gives none

    /// Reads language[_script][_COUNTRY][.codeset][@modifier], also with '-' between the parts.
    /// The country is the last part after the language that is two letters; "C", "POSIX", a bare
    /// language ("en") or a numeric region ("es_419") give no country.
    static LocaleName parse(std::string_view name);
    /// The locale of messages as the environment sets it: the first non-empty of LC_ALL,
    /// LC_MESSAGES and LANG, which is the POSIX order of precedence ("" when none is set).
    static std::string environmentLocale();
};

}  // namespace engine
