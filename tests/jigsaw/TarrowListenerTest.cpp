// The dice side's listener of the jigsaw game on the real scene: the switch between the games,
// the jigsaw sounds and the jigsaw analytics events.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/app/SceneManager.h"
#include "engine/core/Node.h"
#include "jigsaw/JigsawSceneFixture.h"
#include "jigsaw/content/TarrowListener.h"
#include "services/RecordingAnalytics.h"
#include "services/StatisticsController.h"
#include "ui/UIManager.h"

namespace {

using ZEPT::JigsawManager;

const std::string kPopup = "JigsawManager/_jigsaw_canvas/JigsawCompletePopup/Panel/";

// Both pointers are borrowed and stay null until Begin runs: the scene owns the listener, and the
// statistics controller takes over the analytics service.
struct TarrowListenerTest : testing_support::JigsawSceneFixture {
    TarrowListener* listener = nullptr;
    RecordingAnalytics* analytics = nullptr;
    std::vector<std::string> cues;

    void Begin(std::map<std::string, int> ints = {}) {
        Start(std::move(ints));
        engine::Node* root = World().Get<engine::SceneManager>().ActiveSceneRoot();
        listener = root->Find("DiceGame/TarrowListener")->GetComponent<TarrowListener>();
        auto service = std::make_unique<RecordingAnalytics>();
        // The raw pointer has to be taken before the move below, which leaves the unique_ptr
        // empty.
        analytics = service.get();
        StatisticsController::Instance(World())->SetService(std::move(service));
        // Cues are recognised by the address of the asset each listener field points to, so a test
        // can name a sound without comparing its contents.
        const std::map<const AudioCueSO*, std::string> names = {
            {listener->jigsawFinish, "finish"},
            {listener->jigsawClipDrop, "drop"},
            {listener->pageChange, "page"},
            {listener->popupShow, "popupShow"},
            {listener->popupHide, "popupHide"},
            {listener->jigsawPieceCollect, "piece"},
            {listener->jigsawHomePieceCollect, "home"}};
        // The map is captured by copy because the local one is gone once Begin returns. Assigning
        // the handler here means sounds requested earlier in Begin are not counted, and a cue
        // outside the map is ignored.
        listener->audioEventSO->OnAudioCueRequested =
            [this, names](const AudioCueSO& cue, const engine::AudioConfiguration&, engine::Vec3) {
                auto k = names.find(&cue);
                if (k != names.end()) cues.push_back(k->second);
                return engine::AudioHandle{};
            };
    }
    bool DiceCameraOn() { return listener->diceCamera->ActiveSelf(); }
    // "event(jigsaw)" for each analytics event since the last call.
    std::vector<std::string> TakeAnalytics() {
        std::vector<std::string> taken;
        for (const auto& e : analytics->events) {
            // An event without the attribute is reported as "id()". One whose attribute is not
            // text makes std::get throw, so the type is checked as well.
            auto k = e.attributes.find("jigsaw");
            taken.push_back(e.id + "(" +
                            (k != e.attributes.end() ? std::get<std::string>(k->second) : "") +
                            ")");
        }
        // Only the events are emptied; the recorded user properties stay for later checks.
        analytics->events.clear();
        return taken;
    }
    // Counts run from Begin onwards, as the cue list is not cleared between steps.
    int Count(const std::string& cue) {
        return static_cast<int>(std::count(cues.begin(), cues.end(), cue));
    }
};

TEST_F(TarrowListenerTest, OpeningCompletingAndClosingSwitchGamesPlayTheCuesAndReport) {
    Begin();
    ASSERT_TRUE(DiceCameraOn());
    ASSERT_TRUE(Open(1));
    EXPECT_TRUE(listener->IsInJigsaw());
    EXPECT_FALSE(DiceCameraOn());
    EXPECT_EQ(TakeAnalytics(), std::vector<std::string>{"jigsaw_start(1)"});
    EXPECT_EQ(Count("page"), 1) << "the transition";

    Solve();
    host.Advance(2.1f);
    EXPECT_GE(Count("drop"), 1);
    EXPECT_EQ(Count("finish"), 1);
    ASSERT_EQ(analytics->events.size(), 1u);
    // This refers into the first event, so it may only be used until TakeAnalytics clears the list
    // below.
    const auto& finish = analytics->events[0].attributes;
    EXPECT_EQ(analytics->events[0].id, "jigsaw_finish");
    EXPECT_EQ(std::get<std::string>(finish.at("jigsaw")), "1");
    // The solving time is not a fixed number here, so only its type is checked.
    EXPECT_TRUE(std::holds_alternative<float>(finish.at("time")));
    // Discards the finish event, so that the empty check at the end speaks only of the second
    // opening.
    TakeAnalytics();
    ASSERT_FALSE(analytics->properties.empty());
    EXPECT_EQ(analytics->properties.back(),
              (std::pair<std::string, std::string>{"max_jigsaw_level", "1"}));

    ASSERT_TRUE(PressButton(kPopup + "Home"));
    host.Advance(0.6f);
    EXPECT_FALSE(listener->IsInJigsaw());
    EXPECT_TRUE(DiceCameraOn());

    // Shown again complete: the sound, but neither a start nor a finish is reported.
    ASSERT_TRUE(Open(1));
    // One finish from solving the picture and one from showing it complete again.
    EXPECT_EQ(Count("finish"), 2);
    EXPECT_TRUE(TakeAnalytics().empty());
}

TEST_F(TarrowListenerTest,
       APictureLeftPartlyDoneContinuesAndOnlyClosingsHomeOrToTheGameSwitchBack) {
    Begin();
    ASSERT_TRUE(Open(2));
    // A single placed piece is enough for the next opening to count as a continuation instead of a
    // start.
    ASSERT_TRUE(PlaceFirstShown());
    Settle();
    JigsawManager::GameClose(World(), "break_to_home");
    host.Advance(0.6f);
    EXPECT_TRUE(DiceCameraOn());
    // Drops what the first opening and the leaving reported, so the next comparison sees the
    // reopening alone.
    TakeAnalytics();

    ASSERT_TRUE(Open(2));
    EXPECT_EQ(TakeAnalytics(), std::vector<std::string>{"jigsaw_continue(2)"});
    // A restart closes to itself and opens anew: the jigsaw game stays, the new start is reported.
    JigsawManager::GameRestart(World(), 2);
    host.Advance(0.6f);
    EXPECT_TRUE(listener->IsInJigsaw());
    EXPECT_FALSE(DiceCameraOn());
    // Comparing the whole list also proves that the restart reports no continue event beside the
    // start.
    EXPECT_EQ(TakeAnalytics(), std::vector<std::string>{"jigsaw_start(2)"});

    JigsawManager::GameClose(World(), "jump_to_game");
    host.Advance(0.6f);
    EXPECT_TRUE(DiceCameraOn());
    EXPECT_FALSE(listener->IsInJigsaw());
    std::vector<std::string> screens;
    for (auto* ui : ZEPT::UIManager::Instance(World())->Stack())
        screens.push_back(ui->GetNode().Name());
    // The comparison covers the whole stack, so a jigsaw screen left open would fail it too.
    EXPECT_EQ(screens, std::vector<std::string>{"InGame"}) << "the dice game starts";
}

}  // namespace
