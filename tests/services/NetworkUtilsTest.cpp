/*
 * Exercises the signing and parsing helpers by direct calls, and the reports and the probe as real
 * HTTP against a LoopbackServer. The request tests take NetworkUtils from a World, Configure it
 * with settings that hold the server's URL, and collect the answer through a callback. Tests that
 * wait for an answer step the world through Await, then ask the server how often the path was hit.
 * The tables that send requests build a new server and world for each row, so hit counts and the
 * kept net state start afresh.
 */
#include "services/NetworkUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "support/LoopbackServer.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::Route;

// The expected signatures below cover the model, system, version and country set here, so changing
// one of them means new sums. Tracking is on because reports are refused without it.
engine::DeviceInfo Device() {
    engine::DeviceInfo d;
    d.model = "Pixel 7";
    d.operatingSystem = "Android 14";
    d.appVersion = "1.2.0";
    d.countryCode = "BR";
    d.advertisingIdentifier = "ad-1";
    d.trackingEnabled = true;
    return d;
}

// The expected signatures are md5sum's of the query with the "pipsa"=<rd> entry in key order:
// "country=BR&device_id=ad-1&device_model=Pixel 7&os_version=Android 14&pipsa=123456&
// platform=ANDROID&rd=123456&version=1.2.0", and the same with "track_type=ATT" before
// "version".
TEST(NetworkUtils, SignsTheQueryWithTheAppIdSaltedRdAndDropsTheSalt) {
    NetworkUtils net;
    net.Configure({}, Device());
    // Holds the entries that sort before "sign"; each row adds the signature and the entries that
    // sort after it.
    const std::string plain =
        "country=BR&device_id=ad-1&device_model=Pixel 7&os_version=Android 14&platform=ANDROID&"
        "rd=123456";
    struct Case {
        bool att;
        std::string query;
    };
    for (const Case& c : std::vector<Case>{
             {false, plain + "&sign=1ad7d2ea67d3950016e243b252703b9b&version=1.2.0"},
             {true,
              plain + "&sign=92be4956e22d44c1dc67cf316a9322fa&track_type=ATT&version=1.2.0"}}) {
        auto signedQuery =
            first_open::Signed("pipsaw01", net.FirstOpenParameters("ad-1", c.att, 123456));
        EXPECT_EQ(first_open::QueryText(signedQuery), c.query) << c.att;
        EXPECT_TRUE(first_open::IsValid("pipsaw01", signedQuery));
        // The signature is bound to the app id, so the same query must not pass under another one.
        EXPECT_FALSE(first_open::IsValid("other01", signedQuery));
    }
    // Sent escaped; the signature covers the text as it reads.
    EXPECT_EQ(EscapedQuery({{"device_model", "Pixel 7"}, {"os", "a&b=c/d"}}),
              "device_model=Pixel%207&os=a%26b%3Dc%2Fd");
}

TEST(NetworkUtils, ParsesQueryParameters) {
    using Map = std::map<std::string, std::string>;
    struct Case {
        std::string url;
        Map expected;
    };
    // Both & and ; separate entries, and empty entries are skipped. Empty pieces around = vanish
    // too: "k=v=w==z" gives k the value "v=w=z", and "=v" makes v a key without a value. A
    // repeated key joins its values with commas, so a=1, a=2 and a bare a give "1,2,".
    for (const Case& c : std::vector<Case>{{"http://h/p?a=1&b=2", {{"a", "1"}, {"b", "2"}}},
                                           {"?a=1;b=2&&;", {{"a", "1"}, {"b", "2"}}},
                                           {"x?k=v=w==z", {{"k", "v=w=z"}}},
                                           {"x?k&j=", {{"k", ""}, {"j", ""}}},
                                           {"x?a=1&a=2&a", {{"a", "1,2,"}}},
                                           {"x?=v&a=1", {{"v", ""}, {"a", "1"}}},
                                           {"x", {}}}) {
        EXPECT_EQ(ParseQueryParameters(c.url), c.expected) << c.url;
    }
}

// Steps the world until the callback came, with a bound.
std::optional<bool> Await(engine::World& world, std::optional<bool>& result) {
    // At most 400 rounds with 5 ms of sleep each, so about two seconds at the least before giving
    // up. The sleep gives the server's threads real time to answer. On a timeout the result stays
    // empty, which equals neither true nor false, so the caller's comparison fails.
    for (int i = 0; i < 400 && !result; ++i) {
        world.Step(1.f / 60);
        if (!result) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return result;
}

TEST(NetworkUtils, SucceedsOnlyOnStatusZeroAndNeverRetries) {
    const std::string path = "/tracker/firstopen/pipsaw01";
    struct Case {
        const char* name;
        Route route;
        bool expected;
    };
    // The HTTP error row carries a body that would pass with code 200, so it shows that both the
    // HTTP code and the JSON status count.
    for (const Case& c : std::vector<Case>{{"status 0", Route(200, R"({"status":0})"), true},
                                           {"status 1", Route(200, R"({"status":1})"), false},
                                           {"no status", Route(200, R"({"ok":true})"), false},
                                           {"not JSON", Route(200, "status 0"), false},
                                           {"HTTP error", Route(500, R"({"status":0})"), false},
                                           {"reset", Route().Reset(), false}}) {
        LoopbackServer server;
        server.Serve(path, c.route);
        engine::Settings settings;
        settings.eventLogBaseUrl = server.Url("/tracker/firstopen/");
        engine::World world;
        auto& net = world.Get<NetworkUtils>();
        net.Configure(settings, Device());
        std::optional<bool> result;
        net.ReportZEPTFirstOpenATT("pipsaw01", "id-1", [&](bool ok) { result = ok; });
        EXPECT_EQ(Await(world, result), c.expected) << c.name;
        // Half a second more of world time, in which a retry would show up as a second hit. The
        // reset row also expects one hit, because the server counts a request before it resets the
        // connection.
        for (int i = 0; i < 30; ++i) world.Step(1.f / 60);
        EXPECT_EQ(server.Hits(path), 1) << c.name;
    }
}

TEST(NetworkUtils, WithoutTrackingTheReportFailsUnsent) {
    LoopbackServer server;
    engine::Settings settings;
    settings.eventLogBaseUrl = server.Url("/tracker/firstopen/");
    engine::DeviceInfo device = Device();
    device.trackingEnabled = false;
    engine::World world;
    auto& net = world.Get<NetworkUtils>();
    net.Configure(settings, device);
    engine::Log::Capture log;
    std::optional<bool> result;
    net.ReportZEPTFirstOpen("pipsaw01", [&](bool ok) { result = ok; });
    // Checked before any step: the refusal is answered inside the call itself.
    EXPECT_EQ(result, false);
    EXPECT_EQ(log.Count("tracking is not enabled "), 1);
    for (int i = 0; i < 10; ++i) world.Step(1.f / 60);
    EXPECT_EQ(server.Hits("/tracker/firstopen/pipsaw01"), 0);
}

TEST(NetworkUtils, TheNetStateIsTheReachabilityUnlessTheProbeFailedOnAReachableDevice) {
    using R = engine::NetworkReachability;
    struct Case {
        R reach;
        bool probeAnswers;
        std::string before, expected;
    };
    for (const Case& c :
         std::vector<Case>{{R::Wifi, true, "wifi", "wifi"},
                           {R::Cellular, true, "cellular", "cellular"},
                           {R::Unknown, true, "unknow", "unknow"},
                           {R::Wifi, false, "wifi", "neterror"},
                           {R::Unknown, false, "unknow", "neterror"},
                           {R::NotReachable, false, "notReachable", "notReachable"}}) {
        LoopbackServer server;
        server.Serve("/ping", c.probeAnswers ? Route(200, "ok") : Route(503, ""));
        engine::Settings settings;
        settings.netProbeUrl = server.Url("/ping");
        engine::World world;
        auto& net = world.Get<NetworkUtils>();
        net.Configure(settings, Device());
        // The lambda refers to the row, which outlives the world made in this pass of the loop.
        net.SetReachabilitySource([&] { return c.reach; });
        EXPECT_EQ(net.GetNetstate(), c.before) << "before the probe: the reachability";
        std::optional<bool> answered;
        std::string state;
        // Starts negative so that the check for zero or more proves the callback delivered a time.
        double seconds = -1;
        net.ReportNetState(
            [&](const std::string& s, double took) { state = s, seconds = took, answered = true; });
        ASSERT_TRUE(Await(world, answered)) << c.expected;
        EXPECT_EQ(state, c.expected);
        EXPECT_GE(seconds, 0);
        EXPECT_EQ(net.GetNetstate(), c.expected) << "kept";
        // One probe in each row, the unreachable device included, and reading the kept state sends
        // no other.
        EXPECT_EQ(server.Hits("/ping"), 1);
    }
}

}  // namespace
