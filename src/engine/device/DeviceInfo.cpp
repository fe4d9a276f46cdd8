/*
 * Gathers a DeviceInfo from the system, the locale, the settings and the key-value store. Detect
 * asks DetectLocale once and derives both language and country from that one name, so the two
 * cannot disagree. LanguageName and CountryCode share SplitLocale, which accepts the forms used by
 * SDL, POSIX variables and language tags. Only the unique identifier has a lasting effect: it is
 * written to the store when none is there.
 */
#include "engine/device/DeviceInfo.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <utility>

#include "engine/core/Log.h"

#ifndef PIPSAW_VERSION
// Used when the build defines no version.
#define PIPSAW_VERSION "0.0.0"
#endif

namespace engine {

namespace {

struct LocaleParts {
    std::string language;  // lower case
    std::string script;    // "Hans", "Hant" or empty
    std::string region;    // upper case or empty
};

// Splits "zh-Hant-TW", "pt_BR.UTF-8@euro" or "en_US:en" (the first of a list counts).
LocaleParts SplitLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(":.@"));
    LocaleParts parts;
    // "zh-Hant-TW" gives language "zh", then script "Hant", then region "TW". The position decides
    // the language; after that the length of a piece decides what it is.
    for (int index = 0; !locale.empty(); ++index) {
        size_t cut = locale.find_first_of("_-");
        std::string piece(locale.substr(0, cut));
        locale = cut == std::string_view::npos ? std::string_view{} : locale.substr(cut + 1);
        // The cast matters: tolower is undefined for a negative char, which bytes above 127 can
        // be.
        for (char& c : piece) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (index == 0) {
            parts.language = piece;
        } else if (piece.size() == 4 && parts.script.empty() && parts.region.empty()) {
            parts.script = piece;
            parts.script[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
        } else if (piece.size() == 2 && parts.region.empty()) {
            for (char c : piece)
                parts.region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return parts;
}

// ISO 639 codes (with their older aliases) to the game's English language names.
constexpr std::pair<const char*, const char*> kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
    {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
    {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
    {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},
    {"hi", "Hindi"},         {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},
    {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},
    {"lt", "Lithuanian"},    {"no", "Norwegian"},     {"nb", "Norwegian"},
    {"nn", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"},
    {"sk", "Slovak"},        {"sl", "Slovenian"},     {"es", "Spanish"},
    {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

// SDL's first preference wins, written as "pt_BR" when it has a country. May return an empty text,
// which later gives "Unknown" and no country.
std::string DetectLocale() {
    std::string locale;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        if (list[0].language) {
            locale = list[0].language;
            if (list[0].country) locale += std::string("_") + list[0].country;
        }
        SDL_free(list);
    }
    // In the order POSIX gives them precedence. A variable that is set but empty leaves the locale
    // empty, so the next one is tried.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!locale.empty()) break;
        if (const char* value = std::getenv(name)) locale = value;
    }
    return locale;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

}  // namespace

std::string LanguageName(std::string_view locale) {
    LocaleParts parts = SplitLocale(locale);
    if (parts.language == "zh") {
        // A stated script outweighs the region: "zh-Hans-HK" is simplified, "zh_HK" traditional.
        // Plain "zh" counts as simplified.
        bool traditional = parts.script == "Hant" ||
                           (parts.script.empty() &&
                            (parts.region == "TW" || parts.region == "HK" || parts.region == "MO"));
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (auto [code, name] : kLanguages)
        if (parts.language == code) return name;
    return "Unknown";
}

std::string CountryCode(std::string_view locale) {
    return SplitLocale(locale).region;
}

std::string LoadOrCreateUniqueIdentifier(KeyValueStore& store) {
    std::string id = store.GetString(DeviceInfo::kUniqueIdentifierKey);
    // Any stored text that is not empty is returned as it is, which keeps the identifier stable
    // between runs.
    if (!id.empty()) return id;
    // Not the engine's seeded Random: that one repeats on purpose, and this must differ between
    // devices.
    std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    // Each digit takes the low four bits of one random number (26 % 16 is 10, giving 'a'), so 32
    // digits carry 128 bits.
    for (int i = 0; i < 32; ++i) id += kHex[entropy() % 16];
    if (!store.SetString(DeviceInfo::kUniqueIdentifierKey, id))
        Log::Warning("DeviceInfo: the unique identifier could not be stored; it lasts this run");
    return id;
}

DeviceInfo DeviceInfo::Detect(KeyValueStore& store, const Settings& settings) {
    // Zeroed first, so that machine and release are empty strings should uname fail.
    utsname system{};
    uname(&system);
    std::string locale = DetectLocale();

    DeviceInfo info;
    // The machine's product name where the firmware tells it, else its architecture.
    std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
    // If the file cannot be opened, getline leaves the model empty and the architecture below
    // takes its place. Trimming first makes a name of only blanks count as empty too.
    std::getline(product, info.model);
    info.model = Trimmed(info.model);
    if (info.model.empty()) info.model = system.machine;
    info.operatingSystem = std::string(SDL_GetPlatform()) + " " + system.release;
    info.systemLanguage = LanguageName(locale);
    info.uniqueIdentifier = LoadOrCreateUniqueIdentifier(store);
    info.advertisingIdentifier = settings.advertisingId;
    info.trackingEnabled = settings.trackingEnabled;
    info.appVersion = PIPSAW_VERSION;
    info.productName = kProductName;
    info.packageIdentifier = settings.packageIdentifier;
    info.countryCode = CountryCode(locale);
    return info;
}

}  // namespace engine
