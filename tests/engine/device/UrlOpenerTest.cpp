/*
 * Hands UrlOpener a lambda that records each URL and answers with a switchable verdict, so the
 * test decides whether opening succeeds and no real application starts.
 */
#include "engine/device/UrlOpener.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;

TEST(UrlOpener, HandsTheUrlOnAndReportsWhatHappened) {
    std::vector<std::string> opened;
    bool accept = true;
    UrlOpener opener([&](const std::string& url) {
        opened.push_back(url);
        return accept;
    });
    Log::Capture log;
    EXPECT_TRUE(opener.Open("mailto:support@pipsaw.example?subject=Feedback%20Pipsaw"));
    accept = false;
    EXPECT_FALSE(opener.Open("market://details?id=com.pipsaw.game"));
    EXPECT_TRUE(log.Contains("UrlOpener: nothing could open market://details?id=com.pipsaw.game"));
    // An empty URL never reaches the lambda: the list compared below holds just the two non-empty
    // ones.
    EXPECT_FALSE(opener.Open(""));
    EXPECT_TRUE(log.Contains("UrlOpener: no URL to open"));
    EXPECT_EQ(opened,
              (std::vector<std::string>{"mailto:support@pipsaw.example?subject=Feedback%20Pipsaw",
                                        "market://details?id=com.pipsaw.game"}));
}
