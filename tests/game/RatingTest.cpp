// The support mail and the rating prompt in the real main scene, with a URL opener that only
// records what it is given.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/app/HeadlessHost.h"
#include "engine/app/SceneManager.h"
#include "engine/core/AppEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameApp.h"
#include "services/MiscUtils.h"
#include "services/RecordingAnalytics.h"
#include "services/StatisticsController.h"
#include "support/TestPaths.h"
#include "ui/UIManager.h"

namespace {

// Starts the complete app on an in-memory store and lets the tests press buttons by their path and
// step frames until an expected screen is on top. What the app does to the outside is caught on
// the way: URLs land in `opened`, analytics in a recording service, and flags are read back from
// the store. The URL opener is replaced before the app starts, the analytics service after the
// main scene is up, since its controller is looked up in the world. Each Scene is a fresh install,
// so a test that needs the rating prompt again builds a new one.
class Scene {
  public:
    // `settingsJson` empty: the shipped settings.
    explicit Scene(const std::string& settingsJson = {}) {
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = data.Path().string();
        if (!settingsJson.empty()) {
            o.configFile = (data.Path() / "settings.json").string();
            // The unnamed stream closes at the end of this statement, so the settings are fully
            // written before the host below is given the file's name.
            std::ofstream(o.configFile) << settingsJson;
        }
        host = std::make_unique<engine::HeadlessHost>(o);
        game = std::make_unique<game::GameApp>(
            host->GetApp(),
            game::GameFolders{testing_support::BuildDir() / "assets",
                              testing_support::BuildDir() / "config"},
            engine::KeyValueStore::kInMemory);
        // The opener keeps a pointer to this Scene and reports success for each URL, so the app
        // goes on as if the link had opened.
        game->Opener() = engine::UrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        ApplicationModel::Get().TutorialStep_1_0_16 = 6;
        ApplicationModel::Get().TutorialDiamondStep = 3;
        game->Start();
        host->Advance(1.2f);
        // ASSERT_EQ cannot be used in a constructor, so a failure here is recorded and the
        // constructor goes on.
        EXPECT_EQ(Top(), "MainMenu");
        auto recording = std::make_unique<RecordingAnalytics>();
        analytics = recording.get();
        // The controller takes ownership; `analytics` is a plain pointer for reading the records
        // and stays valid while the controller holds this service. What was sent during startup is
        // not in them.
        StatisticsController::Instance(host->GetWorld())->SetService(std::move(recording));
    }

    std::string Top() {
        auto stack = ZEPT::UIManager::Instance(host->GetWorld())->Stack();
        return stack.empty() ? "" : stack.back()->GetNode().Name();
    }
    engine::Node* Find(const std::string& path) {
        return host->GetWorld().Get<engine::SceneManager>().ActiveSceneRoot()->Find(path);
    }
    // False means either that no node has this path, which also fails the test, or that the press
    // did not reach the button. A node that is found must carry a Button.
    bool Press(const std::string& path) {
        engine::Node* n = Find(path);
        EXPECT_NE(n, nullptr) << path;
        return n && host->Press(*n->GetComponent<engine::Button>());
    }
    // The condition is asked once before each frame and once after the last, so one that comes
    // true in the final frame still counts. Conditions may therefore keep state from frame to
    // frame, as the overlay check further down does.
    bool StepUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0; t < limit; t += engine::App::kFrameStep) {
            if (done()) return true;
            host->Frames(1);
        }
        return done();
    }
    // Starts a dice game and ends it at once: a score of 0 against a best of 0 is a new best.
    void FinishAGame() {
        ASSERT_TRUE(Press("Canvas/MainMenu/Start"));
        host->Advance(1);
        GameManager::Instance(host->GetWorld())->GameFinish(false);
        ASSERT_TRUE(StepUntil([&] { return Top() == "LevelComplete"; }, 3));
    }
    // A key that was never written reads as 0, the same as a stored 0.
    int Stored(const char* key) { return game->Store().GetInt(key, 0); }

    // Members are destroyed from the bottom up: the game goes before the host it runs on, and both
    // go before the list the opener writes to and the directory they were given.
    testing_support::TempDir data{"pipsaw-rating"};
    std::vector<std::string> opened;
    std::unique_ptr<engine::HeadlessHost> host;
    std::unique_ptr<game::GameApp> game;
    RecordingAnalytics* analytics = nullptr;
};

const char* const kMail = "Canvas/SettingIAPPopUp/Panel/Contact";

TEST(SupportMail, TheSettingsMailButtonOpensTheMailWithTheDeviceAndSupportId) {
    Scene s;
    // A reference to the game's own record: the mail is put together at the press, so the cases
    // below can change the fields while the same popup stays open.
    engine::DeviceInfo& device = s.game->Device();
    device.model = "Test Phone";
    device.operatingSystem = "Linux 6.1";
    device.systemLanguage = "ChineseSimplified";
    device.productName = "Pipsaw";
    device.uniqueIdentifier = "0123456789abcdef";
    ZEPT::UIManager::Instance(s.host->GetWorld())->ShowSettingPopUp();
    s.host->Advance(0.5f);
    ASSERT_TRUE(s.Press(kMail));
    ASSERT_EQ(s.opened.size(), 1u);
    // The texts are percent-encoded: a space is %20, a slash %2F, a colon %3A and a line break
    // %0A. The support ID is the first five characters of the device's identifier, so
    // 0123456789abcdef gives 01234.
    EXPECT_EQ(s.opened[0],
              "mailto:support@pipsaw.example?subject=Feedback%2FSuggestion%2FPipsaw"
              "&body=Please%20Enter%20your%20message%20here%0A%0A%0A%0A%0A~~~~~~~~%0A%0A"
              "Please%20Do%20Not%20Modify%20This%0A%0AModel%3A%20Test%20Phone%0A%0A"
              "OS%3A%20Linux%206.1%0A%0ALanguage%3A%20ChineseSimplified%0A%0A"
              "Support%20ID%3A%2001234%0A%0A~~~~~~~~");
    ASSERT_FALSE(s.analytics->properties.empty());
    // The same short ID goes to analytics, so a mail can be matched with its records.
    EXPECT_EQ(s.analytics->properties.back(),
              (std::pair<std::string, std::string>{"s_id", "01234"}));

    struct Case {
        std::string id, product, subject, supportLine, supportId;
    };
    // Identifiers at or below the five-character cut: three characters and none at all pass
    // through as they are, and exactly five stay whole. The last product name has a space and a
    // plus sign to encode.
    const Case cases[] = {
        {"abc", "Pipsaw", "subject=Feedback%2FSuggestion%2FPipsaw&", "Support%20ID%3A%20abc%0A",
         "abc"},
        {"", "Pipsaw", "subject=Feedback%2FSuggestion%2FPipsaw&", "Support%20ID%3A%20%0A", ""},
        {"abcde", "Pip Saw+ Deluxe", "subject=Feedback%2FSuggestion%2FPip%20Saw%2B%20Deluxe&",
         "Support%20ID%3A%20abcde%0A", "abcde"},
    };
    for (const Case& c : cases) {
        device.uniqueIdentifier = c.id;
        device.productName = c.product;
        // Emptied so that the count and the first entry belong to this press.
        s.opened.clear();
        ASSERT_TRUE(s.Press(kMail));
        ASSERT_EQ(s.opened.size(), 1u) << c.id;
        EXPECT_NE(s.opened[0].find(c.subject), std::string::npos) << s.opened[0];
        EXPECT_NE(s.opened[0].find(c.supportLine), std::string::npos) << s.opened[0];
        // In a mailto link a plus sign stands for itself and not for a space, so spaces must be
        // %20 and a real plus %2B.
        EXPECT_EQ(s.opened[0].find('+'), std::string::npos) << s.opened[0];
        EXPECT_EQ(s.analytics->properties.back().second, c.supportId);
    }
}

TEST(RatingPrompt, AFirstBestScoreAsksOnceAndStoresThatItAsked) {
    Scene s;
    s.FinishAGame();
    ASSERT_TRUE(s.StepUntil([&] { return s.Top() == "RatePopUp"; }, 4));
    EXPECT_EQ(s.Stored("RateUsShowed"), 1);
    ASSERT_TRUE(s.Press("Canvas/RatePopUp/Panel/Later"));
    ASSERT_TRUE(s.StepUntil([&] { return s.Top() == "LevelComplete"; }, 1));
    s.host->Advance(0.3f);
    ASSERT_TRUE(s.Press("Canvas/LevelComplete/Panel/Next"));
    ASSERT_TRUE(s.StepUntil([&] { return s.Top() == "MainMenu"; }, 3));

    // Another best score: the prompt has been shown, so nothing asks again.
    s.FinishAGame();
    // As long as the limit allowed for the first prompt, so a second one would have had time to
    // appear.
    s.host->Advance(4);
    EXPECT_EQ(s.Top(), "LevelComplete");
    EXPECT_TRUE(s.opened.empty());
}

TEST(RatingPrompt, AGameOverLeftWhileThePromptsMomentComesAsksNothing) {
    Scene s;
    s.FinishAGame();
    // The back key leaves the popup while its overlay fades (0.25 s): the fade ends, the moment
    // of the prompt, while the popup still hides (0.2 s).
    engine::Image* overlay =
        s.Find("Canvas/LevelComplete/CupParent/Overlay")->GetComponent<engine::Image>();
    // Starting at 0 keeps the first poll from matching, as no alpha is below 0. The condition
    // holds in the first frame whose alpha is lower than the frame before but not yet 0, which is
    // the start of the fade-out.
    float last = 0;
    ASSERT_TRUE(s.StepUntil(
        [&] {
            const bool fading = overlay->color.a > 0 && overlay->color.a < last;
            last = overlay->color.a;
            return fading;
        },
        4));
    // Going back about 0.1 s into the fade puts the end of the 0.2 s hide at about 0.3 s, just
    // after the fade ends at 0.25 s. The prompt's moment so falls while the popup is still
    // closing.
    s.host->Advance(0.1f);
    ASSERT_EQ(s.Top(), "LevelComplete");
    s.host->GetWorld().Get<engine::AppEvents>().RaiseBack();
    ASSERT_TRUE(s.StepUntil([&] { return s.Top() == "MainMenu"; }, 3)) << s.Top();
    // Time for a late prompt to show itself; the stack must still hold the menu alone.
    s.host->Advance(2);
    EXPECT_EQ(ZEPT::UIManager::Instance(s.host->GetWorld())->Stack().size(), 1u);
    EXPECT_EQ(s.Stored("RateUsShowed"), 0) << "not asked, so it may ask after the next best";
}

TEST(RatingPrompt, EachAnswerOpensWhatItShouldAndOnlyLaterKeepsRatingRequestsOn) {
    struct Case {
        const char* button;
        std::string settings;
        std::string opened;  // empty: nothing opens
        int disabled;
    };
    // Without settings of its own a case gets the shipped ones, which lead to the Android store;
    // the second row switches to iOS and its app ID ends up in the link.
    const Case cases[] = {
        {"Rate", "", "market://details?id=com.pipsaw.game", 1},
        {"Rate", R"({"storePlatform": "ios", "iosAppId": "1234567"})",
         "itms-apps://itunes.apple.com/app/id1234567?action=write-review", 1},
        {"Feedback", "", "mailto:support@pipsaw.example?subject=", 1},
        {"No", "", "", 1},
        {"Later", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.settings);
        // The prompt is shown once per store, so each answer needs an app of its own.
        Scene s(c.settings);
        s.FinishAGame();
        ASSERT_TRUE(s.StepUntil([&] { return s.Top() == "RatePopUp"; }, 4));
        ASSERT_TRUE(s.Press(std::string("Canvas/RatePopUp/Panel/") + c.button));
        // A second answer while the prompt closes counts for nothing.
        s.Press("Canvas/RatePopUp/Panel/Rate");
        EXPECT_TRUE(s.opened.empty()) << "the answer acts once the prompt has closed";
        ASSERT_TRUE(s.StepUntil([&] { return s.Top() == "LevelComplete"; }, 1));
        if (c.opened.empty()) {
            EXPECT_TRUE(s.opened.empty());
        } else {
            ASSERT_EQ(s.opened.size(), 1u);
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix; the mail's long remainder is covered by the support mail test.
            EXPECT_EQ(s.opened[0].rfind(c.opened, 0), 0u) << s.opened[0];
        }
        EXPECT_EQ(s.Stored(MiscUtils::kRatingDisabledKey), c.disabled);
        EXPECT_EQ(s.Stored("RateUsShowed"), 1);
        // The facility itself asks again only after "later".
        EXPECT_EQ(MiscUtils::TryRateUS(), c.disabled == 0);
    }
}

}  // namespace
