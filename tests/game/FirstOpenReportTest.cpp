// The first-open report of the real app: sent at the first launch on a store, never again, also
// when that one report failed. The network state is probed at every launch.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/app/HeadlessHost.h"
#include "game/GameApp.h"
#include "support/LoopbackServer.h"
#include "support/TestPaths.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::Route;

// How many network-state events the app's analytics log holds.
int NetStateEvents(const testing_support::TempDir& data) {
    std::ifstream log(data.Path() / "analytics.jsonl");
    int count = 0;
    for (std::string line; std::getline(log, line);)
        count += line.find("\"ad_netstate\"") != std::string::npos;
    return count;
}

// One launch of the app on `data`'s store with `settings`, run until its network state is logged
// (with a bound).
void Launch(const testing_support::TempDir& data, const std::filesystem::path& settings) {
    const int events = NetStateEvents(data);
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = data.Path().string();
    o.configFile = settings.string();
    engine::HeadlessHost host{o};
    game::GameApp game{
        host.GetApp(),
        {testing_support::BuildDir() / "assets", testing_support::BuildDir() / "config"}};
    game.Start();
    for (int i = 0; i < 600 && NetStateEvents(data) == events; ++i) {
        host.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(FirstOpenReport, IsSentOnceAcrossLaunchesAndAFailureIsNotRetried) {
    const std::string path = "/tracker/firstopen/pipsaw01";
    for (const Route& route : {Route(200, R"({"status":0})"), Route(500, "down")}) {
        LoopbackServer server;
        server.Serve(path, route);
        server.Serve("/ping", Route(200, "ok"));
        testing_support::TempDir data{"pipsaw-firstopen"};
        auto settings = data.Path() / "settings.json";
        std::ofstream(settings) << R"({"eventLogBaseUrl": ")" << server.Url("/tracker/firstopen/")
                                << R"(", "netProbeUrl": ")" << server.Url("/ping")
                                << R"(", "advertisingId": "ad-1", "trackingEnabled": true})";
        Launch(data, settings);
        EXPECT_EQ(server.Hits(path), 1) << route.status;
        EXPECT_EQ(server.Hits("/ping"), 1);
        EXPECT_EQ(NetStateEvents(data), 1);
        Launch(data, settings);
        EXPECT_EQ(server.Hits(path), 1) << route.status;
        EXPECT_EQ(server.Hits("/ping"), 2);
        EXPECT_EQ(NetStateEvents(data), 2);
    }
}

}  // namespace
