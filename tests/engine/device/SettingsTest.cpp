/*
 * Checks how settings are loaded: a file's fields replace the defaults one by one, and a bad,
 * unknown or unreadable part costs only itself and leaves a complaint in the log. Load reads a
 * file and Parse takes text with a name for the messages, so most faults can be tried without
 * touching the disk. Captured log lines are inspected twice over, for the complaint that must
 * appear and for private values that must not. A table of bad fields feeds one parameterised test.
 */
#include "engine/device/Settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Files.h"
#include "support/TestPaths.h"

using namespace engine;
using testing_support::TempDir;

namespace {

// Fifty printable ASCII characters, the length the loader demands, with no quote or backslash, so
// it can be pasted into a JSON string without escapes.
const std::string kOtherKey = "0123456789abcdefghijABCDEFGHIJ!@#$%^&*()-=_+[]{};:";

}  // namespace

TEST(Settings, TheShippedFileLoadsCleanly) {
    // The capture has to exist before the load, or the lines it writes would be missed.
    Log::Capture log;
    Settings s = Settings::Load((testing_support::SourceDir() / "config/settings.json").string());
    EXPECT_EQ(log.Lines().size(), 1u) << "only the 'loaded' line, no complaint: "
                                      << (log.Lines().empty() ? "" : log.Lines().back());
    EXPECT_EQ(s.scramblingKey.size(), Settings::kScramblingKeyLength);
    EXPECT_GE(s.eventLogAppId.size(), 5u);
    EXPECT_GT(s.maxDownloadBytes, 0);
}

TEST(Settings, FileFieldsOverrideTheDefaultsAndTheRestStay) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    // 1e3 is spelt as a float on purpose: it has no fraction, so it must be accepted as the whole
    // number 1000. supportEmail is left out so that its default can be checked.
    ASSERT_TRUE(files::WriteAtomic(path, R"({
        "contentServerBaseUrl": "http://127.0.0.1:8080",
        "scramblingKey": ")" + kOtherKey + R"(",
        "maxDownloadBytes": 1e3,
        "advertisingId": "ad-123",
        "trackingEnabled": true
    })"));
    Log::Capture log;
    Settings s = Settings::Load(path);
    EXPECT_EQ(s.contentServerBaseUrl, "http://127.0.0.1:8080");
    EXPECT_EQ(s.scramblingKey, kOtherKey);
    EXPECT_EQ(s.maxDownloadBytes, 1000);
    EXPECT_EQ(s.advertisingId, "ad-123");
    EXPECT_TRUE(s.trackingEnabled);
    EXPECT_EQ(s.supportEmail, Settings{}.supportEmail);
    // The key and the advertising id were both accepted, so this covers the path without faults:
    // not even the line about a successful load may repeat them.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find(kOtherKey), std::string::npos) << "the key was logged";
        EXPECT_EQ(line.find("ad-123"), std::string::npos) << "the advertising id was logged";
    }
}

struct BadField {
    const char* json;
    const char* complaint;
    // A plain function pointer, so the lambdas in the table cannot capture anything and compare
    // against the namespace-level kDefaults instead.
    bool (*keptDefault)(const Settings&);
};

class SettingsWithABadField : public testing::TestWithParam<BadField> {};

TEST_P(SettingsWithABadField, KeepsTheDefaultAndSaysWhyWithoutTheValue) {
    Log::Capture log;
    Settings s = Settings::Parse(GetParam().json, "test.json");
    EXPECT_TRUE(GetParam().keptDefault(s));
    EXPECT_TRUE(log.Contains(GetParam().complaint)) << GetParam().json;
    // Some bad values below contain the word SECRET, so finding it in a line means that a
    // complaint quoted the value it refused.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

const Settings kDefaults;

// Wrong type and wrong value are told apart: 1000.5 for maxDownloadBytes is a type fault because
// of its fraction, while 0 has the right type but is out of range. A misspelt key is reported and
// ignored, so the real field keeps its default. In the last two cases there is no usable object at
// all, and every field falls back to its default.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsWithABadField,
    testing::Values(
        BadField{R"({"scramblingKey": "SECRET-but-only-49-characters-long-xxxxxxxxxxxxxx"})",
                 "scramblingKey must be 50 printable ASCII characters",
                 [](const Settings& s) { return s.scramblingKey == kDefaults.scramblingKey; }},
        BadField{R"({"scramblingKey": "SECRET\u00e9-has-a-letter-outside-ASCII-xxxxxxxxxxxx"})",
                 "scramblingKey must be 50 printable ASCII characters",
                 [](const Settings& s) { return s.scramblingKey == kDefaults.scramblingKey; }},
        BadField{R"({"scramblingKey": 12})", "scramblingKey has the wrong type",
                 [](const Settings& s) { return s.scramblingKey == kDefaults.scramblingKey; }},
        BadField{R"({"eventLogAppId": "abcd"})", "eventLogAppId needs at least 5 characters",
                 [](const Settings& s) { return s.eventLogAppId == kDefaults.eventLogAppId; }},
        BadField{R"({"contentServerBaseUrl": "ftp://SECRET"})",
                 "contentServerBaseUrl must be an http(s) URL",
                 [](const Settings& s) {
                     return s.contentServerBaseUrl == kDefaults.contentServerBaseUrl;
                 }},
        BadField{
            R"({"maxDownloadBytes": 0})", "maxDownloadBytes must be a positive number",
            [](const Settings& s) { return s.maxDownloadBytes == kDefaults.maxDownloadBytes; }},
        BadField{
            R"({"maxDownloadBytes": 1000.5})", "maxDownloadBytes has the wrong type",
            [](const Settings& s) { return s.maxDownloadBytes == kDefaults.maxDownloadBytes; }},
        BadField{R"({"maxImageSide": 0})", "maxImageSide must be 1 to 16384 pixels",
                 [](const Settings& s) { return s.maxImageSide == kDefaults.maxImageSide; }},
        BadField{R"({"minDownloadBytesPerSecond": -1})",
                 "minDownloadBytesPerSecond must be a positive number",
                 [](const Settings& s) {
                     return s.minDownloadBytesPerSecond == kDefaults.minDownloadBytesPerSecond;
                 }},
        BadField{R"({"trackingEnabled": "yes"})", "trackingEnabled has the wrong type",
                 [](const Settings& s) { return !s.trackingEnabled; }},
        BadField{R"({"supportEmail": "nobody"})", "supportEmail must be an e-mail address",
                 [](const Settings& s) { return s.supportEmail == kDefaults.supportEmail; }},
        BadField{R"({"storePlatform": "desktop"})", "storePlatform must be \"android\" or \"ios\"",
                 [](const Settings& s) { return s.storePlatform == "android"; }},
        BadField{R"({"suportEmail": "typo@x.y"})", "unknown field 'suportEmail' ignored",
                 [](const Settings& s) { return s.supportEmail == kDefaults.supportEmail; }},
        BadField{R"(["not", "an", "object"])", "is not a JSON object; using the defaults",
                 [](const Settings& s) { return s.iosAppId == kDefaults.iosAppId; }},
        BadField{R"({"iosAppId": "1", )", "is not a JSON object; using the defaults",
                 [](const Settings& s) { return s.iosAppId == kDefaults.iosAppId; }}),
    // Named by the complaint (its words run together), numbered where complaints repeat.
    [](const testing::TestParamInfo<BadField>& info) {
        // GoogleTest accepts only letters, digits and underscores here, and names must be unique.
        // "maxDownloadBytes must be a positive number" at index 5 becomes
        // MaxDownloadBytesMustBeAPositiveNumber_5.
        std::string name;
        bool upper = true;
        // Stops at a semicolon, so "is not a JSON object; using the defaults" is cut to
        // IsNotAJSONObject; the index then separates the two cases that share it.
        for (const char* c = info.param.complaint; *c && *c != ';'; ++c) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            if (!std::isalnum(static_cast<unsigned char>(*c))) {
                upper = true;
                continue;
            }
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        }
        return name + "_" + std::to_string(info.index);
    });

TEST(Settings, AMissingFileGivesTheDefaults) {
    TempDir dir;
    Log::Capture log;
    // Nothing was written to the new folder, so the read fails; the caller still gets a complete
    // Settings object, and the log tells why.
    Settings s = Settings::Load(dir / "none.json");
    EXPECT_TRUE(log.Contains("Settings: cannot read"));
    EXPECT_EQ(s.eventLogBaseUrl, Settings{}.eventLogBaseUrl);
}

TEST(Settings, ARelativeCertificateFileIsTakenFromTheSettingsFolder) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    struct Case {
        std::string value, loaded;
    };
    // A relative name is joined to the folder of the settings file, not to the working directory,
    // and an absolute one is left alone. An empty value must stay empty; joining it would turn "no
    // certificate file" into the folder's own path.
    for (const Case& c : std::vector<Case>{{"", ""},
                                           {"ca.pem", (dir / "ca.pem").string()},
                                           {"certs/ca.pem", (dir / "certs/ca.pem").string()},
                                           {"/etc/pipsaw/ca.pem", "/etc/pipsaw/ca.pem"}}) {
        // The same file is rewritten for each case, so the folder that relative names are resolved
        // against stays the same.
        ASSERT_TRUE(files::WriteAtomic(path, R"({"caCertificateFile": ")" + c.value + "\"}"));
        EXPECT_EQ(Settings::Load(path).caCertificateFile, c.loaded) << c.value;
    }
}
