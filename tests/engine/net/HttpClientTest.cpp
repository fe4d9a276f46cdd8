/*
 * Runs HttpClient against a server on the loopback interface and against local files, and checks
 * how requests end. Start sends a GET whose callbacks write into an Outcome, and those callbacks
 * run from Poll, so a test has to keep polling until no request is running. The settings are tight
 * enough that a stalled, slow or oversized answer ends as an error within seconds. The last test
 * leaves the polling to a World's Step instead.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/LoopbackServer.h"
#include "support/TestPaths.h"

namespace {

using engine::HttpClient;
using engine::HttpResponse;
using testing_support::LoopbackServer;
using testing_support::Route;
using namespace std::chrono_literals;

// Counts completions instead of setting a flag, so a request that completes twice is noticed as
// well as one that never does.
struct Outcome {
    int calls = 0;
    HttpResponse response;
    std::vector<float> progress;
};

// Small bounds so the stalled and dripping cases end within a few seconds: a whole request may
// take 2 s + 4096 B at 4096 B/s = 3 s.
engine::HttpSettings Bounded() {
    engine::HttpSettings s;
    s.connectTimeoutMs = 2000;
    // A server sending 1 byte per second stays below this floor and is cut off after about a
    // second; its 100 bytes would otherwise take 100 s.
    s.lowSpeedBytesPerSecond = 100;
    s.lowSpeedSeconds = 1;
    // Sits between the bodies that must pass, up to 3000 bytes, and the 5000-byte ones that must
    // be refused.
    s.maxBodyBytes = 4096;
    s.minAverageBytesPerSecond = 4096;
    return s;
}

class HttpClientTest : public ::testing::Test {
  protected:
    // Both callbacks keep a reference to out, so it must stay alive at the same address until the
    // request has ended or been cancelled.
    HttpClient::RequestId Start(const std::string& url, Outcome& out) {
        return client.Get(
            url,
            [&out](const HttpResponse& r) {
                ++out.calls;
                out.response = r;
            },
            [&out](float p) { out.progress.push_back(p); });
    }
    // Network tests wait in real time; the deadline only keeps a broken client from hanging.
    void PollUntilIdle() {
        // The steady clock is used because a change of the system time would shift a wall-clock
        // deadline.
        auto deadline = std::chrono::steady_clock::now() + 30s;
        while (client.RunningCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            client.Poll();
            std::this_thread::sleep_for(5ms);
        }
        // A fatal assertion leaves this helper but not the test that called it, so the tests still
        // check the call counts themselves.
        ASSERT_EQ(client.RunningCount(), 0) << "requests still running at the deadline";
    }
    void PollFor(int frames) {
        for (int i = 0; i < frames; ++i) {
            client.Poll();
            std::this_thread::sleep_for(5ms);
        }
    }

    // Members are destroyed in reverse order: the client goes first, while the server and the
    // folder its requests use still exist.
    testing_support::TempDir dir;
    LoopbackServer server;
    HttpClient client{Bounded()};
};

TEST_F(HttpClientTest, RequestsEndAsSuccessOrFailureWithinTheBounds) {
    const std::string fileBody(3000, 'f');
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // request reads it.
    std::ofstream(dir / "builtin_001", std::ios::binary) << fileBody;

    struct Case {
        const char* name;
        Route route;
        std::string url;  // instead of the route, when set
        bool succeeds;
        // True when the transfer itself failed. A 404 or 500 is a complete answer and leaves it
        // false, while a truncated body sets it even though status 200 had already arrived.
        bool networkError;
        long status;
        std::string bodyOrError;  // the body on success, a part of the error text otherwise
    };
    const Case cases[] = {
        {"200", Route(200, "hello"), "", true, false, 200, "hello"},
        {"304", Route(304), "", true, false, 304, ""},
        {"chunked", Route(200, std::string(2000, 'c')).Chunked(), "", true, false, 200,
         std::string(2000, 'c')},
        {"404", Route(404, "missing"), "", false, false, 404, "HTTP status 404"},
        {"500", Route(500), "", false, false, 500, "HTTP status 500"},
        {"truncated", Route(200, std::string(300, 't')).Truncated(), "", false, true, 200,
         "partial"},
        {"stall", Route().Delay(60s), "", false, true, 0, "too slow"},
        {"drip", Route(200, std::string(100, 'd')).Drip(1), "", false, true, 200, "too slow"},
        {"over the limit", Route(200, std::string(5000, 'x')), "", false, true, 200,
         "larger than the limit of 4096 bytes"},
        {"over the limit, chunked", Route(200, std::string(5000, 'x')).Chunked(), "", false, true,
         200, "larger than the limit of 4096 bytes"},
        {"reset", Route().Reset(), "", false, true, 0, "reset"},
        {"file copy", Route(), "file://" + (dir / "builtin_001").string(), true, false, 200,
         fileBody},
        {"missing file", Route(), "file://" + (dir / "nothing").string(), false, true, 0, ""},
        {"ftp", Route(), "ftp://127.0.0.1/jigsaw_001", false, true, 0,
         "unsupported URL scheme 'ftp'"},
        {"no scheme", Route(), "jigsaw_001", false, true, 0, "not a URL"},
    };

    // All at once: a stalled or dripping server must not hold up the others.
    std::vector<Outcome> outcomes(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string path = "/case" + std::to_string(i);
        server.Serve(path, cases[i].route);
        // The vector already has its full size, so the references handed to the callbacks stay
        // valid while the remaining requests start.
        Start(cases[i].url.empty() ? server.Url(path) : cases[i].url, outcomes[i]);
    }
    PollUntilIdle();

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Outcome& out = outcomes[i];
        SCOPED_TRACE(c.name);
        // Checked first and fatally, because without exactly one completion the response below
        // would mean nothing.
        ASSERT_EQ(out.calls, 1);
        const HttpResponse& r = out.response;
        EXPECT_EQ(r.Succeeded(), c.succeeds) << r.error;
        EXPECT_EQ(r.networkError, c.networkError) << r.error;
        // Zero marks a case where no status is expected, and the value is then not compared.
        if (c.status) {
            EXPECT_EQ(r.status, c.status);
        }
        for (size_t k = 1; k < out.progress.size(); ++k)
            EXPECT_GE(out.progress[k], out.progress[k - 1]);
        if (c.succeeds) {
            EXPECT_EQ(r.body, c.bodyOrError);
            EXPECT_TRUE(r.error.empty());
            ASSERT_FALSE(out.progress.empty());
            // Success has to end on exactly 1 and a failure must stay below it, so a progress of 1
            // can be read as finished.
            EXPECT_EQ(out.progress.back(), 1.0f);
        } else {
            EXPECT_FALSE(r.error.empty());
            EXPECT_NE(r.error.find(c.bodyOrError), std::string::npos) << r.error;
            for (float p : out.progress) EXPECT_LT(p, 1.0f);
        }
    }
}

// Alone on the server, so that no other answer holds up its start: ten times the low-speed floor
// keeps the transfer alive, but the whole body would take 4 s.
TEST_F(HttpClientTest, ATransferAboveTheLowSpeedFloorStillEndsWithinItsTotalTime) {
    // The total time allowed is 2 s + 4096 / 4096 s = 3 s, less than the 4 s needed. At 4000 bytes
    // the body stays under the size limit, so time is what ends it.
    server.Serve("/drip", Route(200, std::string(4000, 'd')).Drip(1000));
    Outcome out;
    Start(server.Url("/drip"), out);
    PollUntilIdle();
    ASSERT_EQ(out.calls, 1);
    EXPECT_TRUE(out.response.networkError);
    // The bytes received before the timeout are not handed over as a body.
    EXPECT_TRUE(out.response.body.empty());
    EXPECT_NE(out.response.error.find("timed out after"), std::string::npos) << out.response.error;
}

TEST_F(HttpClientTest, CompletionsOnlyArriveFromPoll) {
    Outcome refused, ok;
    // This scheme is refused without any network traffic, yet the request still gets an id and
    // counts as running until Poll reports the failure.
    auto refusedId = Start("gopher://127.0.0.1/", refused);
    server.Serve("/a", Route(200, "a"));
    Start(server.Url("/a"), ok);
    EXPECT_EQ(refused.calls, 0);
    EXPECT_TRUE(client.IsRunning(refusedId));
    client.Poll();
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(client.IsRunning(refusedId));
    PollUntilIdle();
    EXPECT_EQ(ok.calls, 1);
}

TEST_F(HttpClientTest, CancelledAndAbandonedRequestsNeverCallBack) {
    server.Serve("/stall", Route().Delay(60s));
    server.Serve("/fast", Route(200, "fast"));
    Outcome cancelled, started, first;
    auto stalled = Start(server.Url("/stall"), cancelled);
    // A completion may cancel other requests and start new ones.
    client.Get(server.Url("/fast"), [&](const HttpResponse& r) {
        first.calls++;
        first.response = r;
        // Runs inside Poll, so the client has to cope with requests being removed and added while
        // it delivers completions. The cancel must also come before the stall is ended as too
        // slow, or the cancelled request would have called back.
        client.Cancel(stalled);
        Start(server.Url("/fast"), started);
    });
    PollUntilIdle();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(started.calls, 1);
    EXPECT_EQ(started.response.body, "fast");
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_FALSE(client.IsRunning(stalled));
    client.Cancel(stalled);  // a second cancel is harmless

    // Declared outside the block so that a callback made during the client's destruction would
    // still have a live counter to raise.
    Outcome abandoned;
    {
        HttpClient shortLived(Bounded());
        shortLived.Get(server.Url("/stall"), [&](const HttpResponse&) { abandoned.calls++; });
        // A few polls get the request under way, so the client is destroyed with a transfer in
        // progress.
        for (int i = 0; i < 10; ++i) shortLived.Poll();
    }
    EXPECT_EQ(abandoned.calls, 0);
}

TEST_F(HttpClientTest, PolledByTheWorldAsASystem) {
    std::ofstream(dir / "p", std::ios::binary) << "picture";
    engine::World world;
    std::string body;
    world.Get<HttpClient>().Get("file://" + (dir / "p").string(),
                                [&](const HttpResponse& r) { body = r.body; });
    // Stops as soon as the body arrives. The 600 steps bound the loop by count, not by real time,
    // since a step's length is only simulated.
    for (int i = 0; i < 600 && body.empty(); ++i) world.Step(1.0f / 60);
    EXPECT_EQ(body, "picture");
}

}  // namespace
