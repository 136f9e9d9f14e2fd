/*
 * Checks how a POSIX-style locale name is split into language and country, and which environment
 * variable supplies that name. The parsing test needs no environment; the other runs in a fixture
 * that clears the locale variables first and puts them back afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/device/LocaleName.h"

namespace {

using engine::LocaleName;

TEST(LocaleName, ReadsLanguageAndCountry) {
    struct Case {
        const char* name;
        const char* language;
        const char* country;
    };
    // The codes come out in normal case whatever the input has. A script such as Hans is skipped,
    // and a numeric region such as 419 gives no country. Without a valid language the country is
    // dropped too, as in "_US".
    const Case cases[] = {
        {"tr_TR.UTF-8", "tr", "TR"},
        {"en_US", "en", "US"},
        {"pt_BR.ISO-8859-1", "pt", "BR"},
        {"zh_Hans_CN.UTF-8", "zh", "CN"},
        {"sr_RS@latin", "sr", "RS"},
        {"de-DE", "de", "DE"},
        {"fr_ca", "fr", "CA"},
        {"EN_gb", "en", "GB"},
        {"en", "en", ""},
        {"es_419", "es", ""},
        {"C", "", ""},
        {"C.UTF-8", "", ""},
        {"POSIX", "", ""},
        {"", "", ""},
        {"_US", "", ""},
        {"12_34", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocaleName l = LocaleName::parse(c.name);
        EXPECT_EQ(l.language, c.language);
        EXPECT_EQ(l.country, c.country);
    }
}

// Environment variables of the locale, restored after each test.
class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : kVars) {
            const char* value = getenv(v);
            // nullopt marks a variable that was not set, so that TearDown can tell it from one set
            // to empty.
            m_saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(v);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < m_saved.size(); ++i) {
            if (m_saved[i]) {
                setenv(kVars[i], m_saved[i]->c_str(), 1);
            } else {
                unsetenv(kVars[i]);
            }
        }
    }
    // SetUp saves the values in this order, and TearDown matches them up by index.
    static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> m_saved;
};

TEST_F(LocaleEnvironment, TheFirstNonEmptyVariableInPosixOrderDecides) {
    EXPECT_EQ(LocaleName::environmentLocale(), "");
    // The variables are set from the weakest to the strongest, so each step must override the one
    // before.
    setenv("LANG", "tr_TR.UTF-8", 1);
    EXPECT_EQ(LocaleName::environmentLocale(), "tr_TR.UTF-8");
    setenv("LC_MESSAGES", "de_DE", 1);
    EXPECT_EQ(LocaleName::environmentLocale(), "de_DE");
    setenv("LC_ALL", "", 1);  // empty counts as unset
    EXPECT_EQ(LocaleName::environmentLocale(), "de_DE");
    setenv("LC_ALL", "C", 1);  // "C" is set: it wins, and names no country
    EXPECT_EQ(LocaleName::parse(LocaleName::environmentLocale()).country, "");
}

}  // namespace
