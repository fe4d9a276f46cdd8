/*
 * Checks what is reported about the device: language and country worked out from locale names, an
 * identifier created once per store, and the combined result of Detect. The first two are tested
 * as plain functions. Detect is then run with a controlled environment, a fresh store and chosen
 * settings, so that each field can be traced to its source.
 */
#include "engine/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "support/TestPaths.h"

using namespace engine;

TEST(DeviceInfo, LocaleNamesGiveTheLanguageAndTheCountry) {
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    };
    // For Chinese a script tag outranks the country: zh_HK is Traditional, but zh-Hans-HK is
    // Simplified. Case is evened out (DE-de gives DE), only the first name of a colon-separated
    // list counts, and the numeric region in tlh_001 yields no country.
    const Case cases[] = {
        {"en_US.UTF-8", "English", "US"},
        {"pt_BR.UTF-8@euro", "Portuguese", "BR"},
        {"zh_CN.UTF-8", "ChineseSimplified", "CN"},
        {"zh_TW", "ChineseTraditional", "TW"},
        {"zh_HK", "ChineseTraditional", "HK"},
        {"zh-Hant", "ChineseTraditional", ""},
        {"zh-Hans-HK", "ChineseSimplified", "HK"},
        {"zh", "ChineseSimplified", ""},
        {"nb_NO", "Norwegian", "NO"},
        {"iw_IL", "Hebrew", "IL"},
        {"sr_RS@latin", "SerboCroatian", "RS"},
        {"DE-de", "German", "DE"},
        {"fr_CA:en_US", "French", "CA"},
        {"C", "Unknown", ""},
        {"POSIX", "Unknown", ""},
        {"", "Unknown", ""},
        {"tlh_001", "Unknown", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageName(c.locale), c.language) << c.locale;
        EXPECT_EQ(CountryCode(c.locale), c.country) << c.locale;
    }
}

TEST(DeviceInfo, TheUniqueIdentifierIsMadeOnceAndKept) {
    testing_support::TempDir dir;
    std::string first;
    {
        KeyValueStore store(dir / "game.db");
        first = LoadOrCreateUniqueIdentifier(store);
        EXPECT_EQ(LoadOrCreateUniqueIdentifier(store), first);
    }
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    // The first store went out of scope with the block above, so this one has to find the
    // identifier in the file and not in shared memory.
    KeyValueStore reopened(dir / "game.db");
    EXPECT_EQ(LoadOrCreateUniqueIdentifier(reopened), first) << "kept across runs";
    KeyValueStore other;
    EXPECT_NE(LoadOrCreateUniqueIdentifier(other), first) << "another device, another id";
}

// Sets an environment variable for the test's duration.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may not survive
        // the setenv below. The name is kept only as a pointer, so it must outlive this object, as
        // a literal does.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value removes the variable, which is different from setting it to an empty
        // string.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DeviceInfo, DetectCombinesTheMachineTheLocaleTheStoreAndTheSettings) {
    // The first three variables normally take precedence over LANG, so they are removed to let
    // LANG decide whatever the machine running the test has set.
    ScopedEnv language("LANGUAGE", nullptr), all("LC_ALL", nullptr),
        messages("LC_MESSAGES", nullptr), lang("LANG", "pt_BR.UTF-8");
    KeyValueStore store;
    Settings settings;
    settings.advertisingId = "ad-42";
    settings.trackingEnabled = true;
    settings.packageIdentifier = "org.example.pipsaw";

    DeviceInfo info = DeviceInfo::Detect(store, settings);
    EXPECT_EQ(info.systemLanguage, "Portuguese");
    EXPECT_EQ(info.countryCode, "BR");
    EXPECT_EQ(info.uniqueIdentifier, store.GetString(DeviceInfo::kUniqueIdentifierKey));
    EXPECT_EQ(info.advertisingIdentifier, "ad-42");
    EXPECT_TRUE(info.trackingEnabled);
    EXPECT_EQ(info.packageIdentifier, "org.example.pipsaw");
    EXPECT_EQ(info.productName, "Pipsaw");
    EXPECT_FALSE(info.model.empty());
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // "Linux ".
    EXPECT_EQ(info.operatingSystem.rfind("Linux ", 0), 0u) << info.operatingSystem;
    EXPECT_NE(info.appVersion, "0.0.0") << "the build's version reaches the code";
    EXPECT_EQ(DeviceInfo::Detect(store, settings).uniqueIdentifier, info.uniqueIdentifier);
}
