// The game-over popup on the real main scene: scores, the new-best cup, pieces and "next".
#include <gtest/gtest.h>

#include "dice/board/BoardFixture.h"
#include "engine/ui/Button.h"
#include "ui/LevelComplete.h"

namespace {

struct LevelCompleteTest : BoardFixture {
    // Needs the manager to hold a LevelComplete under that type, because the cast result is
    // dereferenced at once.
    ZEPT::LevelComplete& Popup() {
        auto* ui =
            ZEPT::UIManager::Instance(host.GetWorld())->getUiBase(ZEPT::UIType::LevelComplete);
        return *dynamic_cast<ZEPT::LevelComplete*>(ui);
    }
    // A game ended with `score`, its popup shown over the in-game screen.
    void FinishWith(int score) {
        // The score goes into both the model and the game before the popup opens, because opening
        // uses both up: they read 0 right afterwards. A test sets HighestScore before calling
        // this.
        StartWith({});
        Model().CurrentScore = score;
        Game()->LevelCompleteScore = score;
        ZEPT::UIManager::Instance(host.GetWorld())->ShowPopUp(ZEPT::UIType::LevelComplete);
    }
    bool Active(const std::string& path) { return Find(path)->ActiveInHierarchy(); }
};

TEST_F(LevelCompleteTest, AScoreEqualToTheOldBestIsANewBestWithTheCup) {
    Model().HighestScore = 500;
    FinishWith(500);
    EXPECT_EQ(TopScreen(), "LevelComplete");
    EXPECT_TRUE(Active("Canvas/LevelComplete/Panel/NewBest"));
    EXPECT_FALSE(Active("Canvas/LevelComplete/Panel/ScoreLabel"));
    // The score is drawn as one sprite per digit, so 500 becomes sprites 5, 0 and 0.
    EXPECT_EQ(Popup().currentText->text, "<sprite=5><sprite=0><sprite=0>");
    EXPECT_EQ(Popup().bestText->text, "<sprite=5><sprite=0><sprite=0>");
    EXPECT_EQ(Popup().pieceText->text, "+0");
    EXPECT_EQ(Game()->LevelCompleteScore, 0);
    EXPECT_EQ(Model().CurrentScore, 0) << "the saved game is cleared";

    // No time has passed since the popup opened, so the cup must still be waiting for the show
    // animation.
    EXPECT_FALSE(Active("Canvas/LevelComplete/CupParent/Cup"));
    host.Advance(0.35f);  // the show animation ends
    EXPECT_TRUE(Active("Canvas/LevelComplete/CupParent/Cup"));
    auto* overlay = Find("Canvas/LevelComplete/CupParent/Overlay")->GetComponent<engine::Image>();
    EXPECT_TRUE(overlay->raycastTarget) << "the overlay holds input while the cup comes in";

    host.Advance(1.5f);  // the cup's clip, its drop and the shake
    // The cup and its aim have different parents, so their world positions are compared, not their
    // local ones.
    engine::Vec3 cup = Find("Canvas/LevelComplete/CupParent/Cup")->Position();
    engine::Vec3 aim = Find("Canvas/LevelComplete/Panel/CupAim")->Position();
    EXPECT_NEAR(cup.x, aim.x, 0.5f);
    EXPECT_NEAR(cup.y, aim.y, 0.5f);
    EXPECT_FALSE(overlay->raycastTarget);
    EXPECT_NEAR(overlay->color.a, 0, 1e-4f);
    engine::Vec3 panel = Find("Canvas/LevelComplete/Panel")->LocalPosition();
    EXPECT_NEAR(panel.x, 0, 1e-3f) << "the shake settles back";
    EXPECT_NEAR(panel.y, 0, 1e-3f);
}

TEST_F(LevelCompleteTest, ALowerScoreShowsTheOtherPictureAndNoCup) {
    Model().HighestScore = 123456;
    FinishWith(0);
    EXPECT_EQ(Popup().currentText->text, "<sprite=0>");
    // The best score is drawn with at most five digits: 123456 appears as 99999. A score of 0
    // still gets its one digit.
    EXPECT_EQ(Popup().bestText->text, "<sprite=9><sprite=9><sprite=9><sprite=9><sprite=9>");
    EXPECT_FALSE(Active("Canvas/LevelComplete/Panel/NewBest"));
    EXPECT_TRUE(Active("Canvas/LevelComplete/Panel/ScoreLabel"));
    // Longer than the 0.35 + 1.5 = 1.85 that the cup's whole entrance is given above, so a late
    // cup would show up here.
    host.Advance(2);
    EXPECT_FALSE(Active("Canvas/LevelComplete/CupParent/Cup"));
    EXPECT_FALSE(Active("Canvas/LevelComplete/CupParent/Overlay"));
}

TEST_F(LevelCompleteTest, NextTwiceHidesOnceAndReturnsToTheMenuOnce) {
    Model().HighestScore = 1000;  // no cup holding input
    FinishWith(120);
    host.Advance(0.4f);
    auto* channel = Popup()._audioCueChannel.Get();
    ASSERT_NE(channel, nullptr);
    int closes = 0;
    // The earlier handler is kept so that cues still reach it, and it is put back at the end
    // because the replacement refers to locals of this test.
    auto play = channel->OnAudioCueRequested;
    channel->OnAudioCueRequested = [&](const AudioCueSO& cue,
                                       const engine::AudioConfiguration& config,
                                       engine::Vec3 position) {
        if (&cue == Popup()._closeCue) ++closes;
        return play ? play(cue, config, position) : engine::AudioHandle{};
    };
    auto& next = *Find("Canvas/LevelComplete/Panel/Next")->GetComponent<engine::Button>();
    ASSERT_TRUE(host.Press(next));
    host.Press(next);
    // Calling the handler directly tests its own guard, whether or not the second press reached
    // the button.
    Popup().OnNextBtnClick();
    EXPECT_EQ(TopScreen(), "LevelComplete") << "leaves only when its hide animation ends";
    host.Advance(0.4f);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(TopScreen(), "MainMenu");
    // One entry left means the in-game screen has gone from the stack too, not just the popup.
    EXPECT_EQ(ZEPT::UIManager::Instance(host.GetWorld())->Stack().size(), 1u);
    channel->OnAudioCueRequested = play;
}

}  // namespace
