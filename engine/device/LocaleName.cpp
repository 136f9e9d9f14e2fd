/*
 * Splits a locale name into language and country with plain ASCII tests, which do not depend on
 * the process's own locale. The codeset and modifier are cut off and the rest is split at '_' and
 * '-'. The first part must pass as a language, or both results stay empty.
 */
#include "engine/device/LocaleName.h"

#include <cstdlib>
#include <vector>

namespace engine {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool allLetters(std::string_view s) {
    for (char c : s) {
        if (!isLetter(c)) return false;
    }
    return !s.empty();
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string uppered(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace

LocaleName LocaleName::parse(std::string_view name) {
    LocaleName out;
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return out;
    std::vector<std::string_view> parts;
    while (!name.empty()) {
        std::size_t cut = name.find_first_of("_-");
        parts.push_back(name.substr(0, cut));
        if (cut == std::string_view::npos) break;
        name.remove_prefix(cut + 1);
    }
    if (parts.empty()) return out;
    if ((parts[0].size() == 2 || parts[0].size() == 3) && allLetters(parts[0])) out.language = lowered(parts[0]);
    if (out.language.empty()) return out;
    // Runs from the end and stops before index 0, so the language is never taken for the country:
    // "zh_Hant_TW" gives "TW".
    for (std::size_t i = parts.size(); i-- > 1;) {
        if (parts[i].size() == 2 && allLetters(parts[i])) {
            out.country = uppered(parts[i]);
            break;
        }
    }
    return out;
}

std::string LocaleName::environmentLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // A variable set to "C" still counts and hides those after it.
        if (value && *value) return value;
    }
    return {};
}

}  // namespace engine
