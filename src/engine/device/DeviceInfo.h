#pragma once
#include <string>
#include <string_view>

#include "engine/device/Settings.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

// What the game reports about the device and itself (support mail, first-open report, URLs).
// A plain value: the app fills it once with Detect, tests write their own.
struct DeviceInfo {
    std::string model;
    std::string operatingSystem;
    std::string systemLanguage;  // English name of the language: "English", "ChineseSimplified"
    std::string uniqueIdentifier;
    std::string advertisingIdentifier;
    bool trackingEnabled = false;
    std::string appVersion;
    std::string productName;
    std::string packageIdentifier;
    std::string countryCode;  // two capital letters from the locale, empty when it names none

    static constexpr const char* kProductName = "Pipsaw";
    // Store key of the unique identifier.
    static constexpr const char* kUniqueIdentifierKey = "deviceUniqueIdentifier";

    // Reads the machine, the locale and the settings; the unique identifier comes from the store
    // (created and kept there on first use).
    static DeviceInfo Detect(KeyValueStore& store, const Settings& settings);
};

// The language of a locale name such as "pt_BR.UTF-8", "zh-Hant" or "en" by its English
// enumeration name; "Unknown" when it names no language the game knows.
std::string LanguageName(std::string_view locale);
// The region of a locale name ("pt_BR.UTF-8" gives "BR"), empty when it has none.
std::string CountryCode(std::string_view locale);
// The identifier kept under DeviceInfo::kUniqueIdentifierKey: 32 lower-case hex digits, made once.
std::string LoadOrCreateUniqueIdentifier(KeyValueStore& store);

}  // namespace engine
