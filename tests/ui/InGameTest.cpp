// The in-game screen on the real main scene: the sprite digits, the rolling score, the piggy
// bank, the bomb button and the home button.
#include <gtest/gtest.h>

#include <cmath>

#include "dice/board/BoardFixture.h"
#include "dice/supply/BombButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/InGame.h"
#include "ui/SpriteDigits.h"

namespace {

// The text expected for a row of digits: "45" becomes "<sprite=4><sprite=5>".
std::string Sprites(const std::string& digits) {
    std::string s;
    for (char c : digits) s += "<sprite=" + std::string(1, c) + ">";
    return s;
}

TEST(SpriteDigitText, OneTagPerDigitCappedAtFiveDigits) {
    struct Case {
        int score;
        std::string digits;
    };
    // Negative scores read 0, and scores past five digits stop at 99999 instead of losing their
    // leading digit.
    for (const Case& c : std::vector<Case>{{0, "0"},
                                           {-5, "0"},
                                           {7, "7"},
                                           {105, "105"},
                                           {40000, "40000"},
                                           {99999, "99999"},
                                           {123456, "99999"}})
        EXPECT_EQ(ZEPT::SpriteDigitText(c.score), Sprites(c.digits)) << c.score;
}

// Reads the screen as a player would. The score has five Digit nodes, 0 for the units, each with
// two text slots, N1 and N2, that move through the cell as the digit rolls.
struct InGameTest : BoardFixture {
    ZEPT::InGame& Screen() {
        auto* ui = ZEPT::UIManager::Instance(host.GetWorld())->getUiBase(ZEPT::UIType::InGame);
        return *dynamic_cast<ZEPT::InGame*>(ui);
    }
    // The digit the counter's changer `i` (0 the units) shows in its cell: the slot resting on it.
    std::string ShownDigit(int i) {
        engine::Node* digit = Find("Canvas/InGame/Score/Digit" + std::to_string(i));
        for (const char* slot : {"N1", "N2"}) {
            engine::Node* n = digit->Find(slot);
            engine::Vec2 at = n->GetComponent<engine::RectTransform>()->AnchoredPosition();
            if (at.x == 0 && at.y == 0) return n->GetComponent<engine::Text>()->text;
        }
        // Neither slot rests at the middle while a digit rolls. The empty text then makes
        // ShownNumber too short, so a comparison made in mid-roll fails.
        return "";
    }
    std::string ShownNumber() {
        std::string s;
        for (int i = 4; i >= 0; --i) s += ShownDigit(i);
        return s;
    }
    // The number a player reads at this frame, rolls included: in each cell the slot nearer
    // its middle.
    int ReadNumber() {
        int number = 0;
        for (int i = 4; i >= 0; --i) {
            engine::Node* digit = Find("Canvas/InGame/Score/Digit" + std::to_string(i));
            engine::Node* nearer = nullptr;
            float best = 0;
            for (const char* slot : {"N1", "N2"}) {
                engine::Node* n = digit->Find(slot);
                float y = std::abs(n->GetComponent<engine::RectTransform>()->AnchoredPosition().y);
                // On a tie N1 wins, as only a strictly smaller distance replaces it.
                if (!nearer || y < best) nearer = n, best = y;
            }
            const std::string& text = nearer->GetComponent<engine::Text>()->text;
            // The digit follows the eight characters of "<sprite=". A slot without a tag counts as
            // 0, so blank leading cells do not disturb the number.
            number = number * 10 + (text.size() > 8 ? text[8] - '0' : 0);  // "<sprite=N>"
        }
        return number;
    }
    // Sets the model and raises the channel with the same total, so the counter and the piggy bank
    // react without any dice being merged.
    void Score(int total) {
        Model().CurrentScore = total;
        Board()->numberCounterChannelSO->RaiseEvent(total);
    }
    float Fill() { return Screen().fillImage->fillAmount; }
};

TEST_F(InGameTest, EnterShowsTheStoredScoresAndTheCounterRollsUpOnlyTowardsHigherScores) {
    Model().HighestScore = 123456;
    Model().CurrentScore = 42;
    StartWith({});
    EXPECT_EQ(TopScreen(), "InGame");
    EXPECT_EQ(Screen().highestText->text, Sprites("99999"));
    // The counter pads to five digits, while the highest score above is capped but not padded.
    EXPECT_EQ(ShownNumber(), Sprites("00042"));

    Score(45);
    StepUntil([&] { return !Screen().numberCounter->IsChanging(); });
    // The count can be over while the last digits are still rolling, so give them time to come to
    // rest.
    host.Advance(0.3f);
    EXPECT_EQ(Screen().numberCounter->CurrentNum(), 45);
    EXPECT_EQ(ShownNumber(), Sprites("00045")) << "every changed digit rolled into its cell";

    Score(10);
    host.Advance(0.5f);
    EXPECT_EQ(Screen().numberCounter->CurrentNum(), 45) << "never counts down";
    // Sets the number directly, which is the way to show a lower one.
    Screen().numberCounter->ShowInit(10);
    EXPECT_EQ(ShownNumber(), Sprites("00010"));

    Screen().numberCounter->ChangeNum(100000);
    EXPECT_EQ(Screen().numberCounter->AimNum(), 0) << "taken modulo 100000";
    // 100012 becomes 12, which is above the 10 on show, so the counter runs again.
    Screen().numberCounter->ChangeNum(100012);
    StepUntil([&] { return !Screen().numberCounter->IsChanging(); });
    EXPECT_EQ(Screen().numberCounter->CurrentNum(), 12);
}

// Each digit rolls on its own; a digit that fell behind the count used to let the higher digits
// run ahead, so the score read 104, 119, 115 over a few merging drops.
TEST_F(InGameTest, TheRollingScoreNeverReadsBackwardsOverMergingDrops) {
    Model().CurrentScore = 95;
    // Three pairs of equal dice; each later drop adds the third die of one pair and sets off a
    // merge.
    StartWith({{0, 0, 5}, {1, 0, 5}, {0, 2, 3}, {1, 2, 3}, {0, 4, 4}, {1, 4, 4}});
    ASSERT_EQ(ReadNumber(), 95);
    // Drops what the start raised, so that the number of events equals the number of scored drops.
    scoreEvents.clear();
    int shown = 95, frames = 0, firstRaise = -1;
    // Steps frame by frame until done and checks that the number read never falls. The frame count
    // runs on through all calls, so the limit of 60 * 30 frames covers the whole test.
    auto watch = [&](auto done) {
        for (; frames < 60 * 30 && !done(); ++frames) {
            if (firstRaise < 0 && !scoreEvents.empty()) firstRaise = frames;
            host.Advance(kFrame);
            int now = ReadNumber();
            ASSERT_GE(now, shown) << "frame " << frames;
            shown = now;
        }
    };
    // Each drop lands as soon as the board has scored the one before.
    size_t drops = 0;
    for (Cell drop : {Cell{2, 0, 5}, Cell{2, 4, 4}, Cell{2, 2, 3}}) {
        Drop({drop});
        ++drops;
        // Waits for both the score and the end of the merge, as the next die needs an unlocked
        // board.
        watch([&] { return scoreEvents.size() == drops && !Board()->MergingLock(); });
    }
    watch([&] { return !Screen().numberCounter->IsChanging(); });
    // Each merge scores three times its die: 95 + 15 = 110, then 110 + 12 = 122, then 122 + 9 =
    // 131.
    ASSERT_EQ(scoreEvents, (std::vector<int>{110, 122, 131}));
    // Lets the last roll settle without adding to the frame count, which the pace check below
    // compares with 36 points * 0.05 s = 1.8 s.
    host.Advance(0.2f);
    EXPECT_EQ(ReadNumber(), 131);
    // The pace stays one point per 0.05 s from the first raise.
    EXPECT_NEAR((frames - firstRaise) * kFrame, (131 - 95) * 0.05f, 0.1f);
}

TEST_F(InGameTest, CounterDisabledMidCountShowsTheFinalValue) {
    StartWith({});
    Score(30);
    // Thirty points take about 1.5 s at 0.05 s each, so the counter is still in the middle of its
    // run here.
    host.Advance(0.1f);
    ASSERT_TRUE(Screen().numberCounter->IsChanging());
    Screen().numberCounter->GetNode().SetActive(false);
    Screen().numberCounter->GetNode().SetActive(true);
    EXPECT_FALSE(Screen().numberCounter->IsChanging());
    EXPECT_EQ(ShownNumber(), Sprites("00030"));
}

TEST_F(InGameTest, PiggyBankFillsInTwelveFramesAndTurnsFullAtItsCapacity) {
    StartWith({});
    ASSERT_EQ(Model().NextPigScore, 400);
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_TRUE(Find("Canvas/InGame/PiggyBank/Empty")->ActiveSelf());

    // 360 of 400 points is the fill of 0.9 expected below.
    Score(360);  // a jump of several hundred points
    // Starts at 1, so the fill has to end after kFillFrames - 1 further frames. The bound of 100
    // stops a fill that never ends.
    int frames = 1;
    while (Screen().IsFilling() && frames < 100) {
        EXPECT_LT(Fill(), 0.9f);
        host.Advance(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, ZEPT::InGame::kFillFrames);
    EXPECT_FLOAT_EQ(Fill(), 0.9f);
    EXPECT_FALSE(Screen().IsPigShowed());

    // Passes the capacity of 400. The flying pig under FullPig and the Pig button are separate
    // nodes, and the button must stay hidden until the flight is over.
    Score(410);
    EXPECT_TRUE(Screen().IsPigShowed());
    EXPECT_FALSE(Find("Canvas/InGame/PiggyBank/Empty")->ActiveSelf());
    EXPECT_TRUE(Find("Canvas/InGame/FullPig/Pig")->ActiveSelf()) << "the full pig flies in";
    EXPECT_FALSE(Find("Canvas/InGame/Pig")->ActiveSelf());
    host.Advance(1.1f);
    EXPECT_TRUE(Find("Canvas/InGame/Pig")->ActiveSelf()) << "the button once the pig has landed";
    engine::Vec3 pig = Find("Canvas/InGame/FullPig")->Position();
    engine::Vec3 button = Find("Canvas/InGame/Pig")->Position();
    EXPECT_NEAR(pig.x, button.x, 0.01f);
    EXPECT_NEAR(pig.y, button.y, 0.01f);
    EXPECT_FLOAT_EQ(Fill(), 1);

    Score(420);
    EXPECT_TRUE(Find("Canvas/InGame/Pig")->ActiveSelf()) << "already full: no second fly-in";

    // Re-entering a full pig shows it full at once.
    Game()->GamePause();
    host.Advance(0.2f);
    Game()->GameStart();
    host.Advance(0.2f);
    EXPECT_TRUE(Screen().IsPigShowed());
    EXPECT_TRUE(Find("Canvas/InGame/Pig")->ActiveSelf());
}

TEST_F(InGameTest, FullPigButtonOpensTheExtraDicePopupAndHides) {
    // Above the capacity of 400, so the screen opens with the full pig's button in place and no
    // flight to wait for.
    Model().CurrentScore = 500;
    StartWith({});
    ASSERT_TRUE(host.Press(ButtonAt("Canvas/InGame/Pig")));
    host.Advance(0.4f);
    EXPECT_EQ(TopScreen(), "ExtraDicePopUp");
    EXPECT_FALSE(Find("Canvas/InGame/Pig")->ActiveSelf());
    ASSERT_TRUE(host.Press(ButtonAt("Canvas/ExtraDicePopUp/Panel/Back")));
    host.Advance(0.3f);
    EXPECT_EQ(TopScreen(), "InGame");
}

TEST_F(InGameTest, DuringTheDiamondLessonThePigNeverFillsUpAndHomeDoesNothing) {
    Model().CurrentScore = 800;
    StartWith({});
    // The lesson is due: the start ends it on a board without diamonds, so set it afterwards.
    ApplicationModel::SetTutorialDiamondStep(2);
    // Enters again so that the screen takes in the lesson step set just now.
    Screen().OnEnter();
    EXPECT_FALSE(Screen().IsPigShowed());
    EXPECT_FALSE(Find("Canvas/InGame/Pig")->ActiveSelf());
    Score(900);
    // Longer than the 1.1 s the flight needs in the test above, so a pig sent off by mistake would
    // have landed.
    host.Advance(1.2f);
    EXPECT_FALSE(Screen().IsPigShowed());
    EXPECT_FALSE(Find("Canvas/InGame/Pig")->ActiveSelf());

    // The press does reach the button; it is the lesson that keeps it from having an effect.
    EXPECT_TRUE(host.Press(ButtonAt("Canvas/InGame/Home")));
    host.Advance(1);
    EXPECT_EQ(TopScreen(), "InGame");
    EXPECT_NE(Game()->GameState(), DiceGameState::Pause);
}

TEST_F(InGameTest, HomePausesTheGameBehindTheTransitionUnlessTheGameIsFinishing) {
    StartWith({});
    Game()->SetIsGameFinish(true);
    host.Press(ButtonAt("Canvas/InGame/Home"));
    host.Advance(1);
    EXPECT_EQ(TopScreen(), "InGame");

    Game()->SetIsGameFinish(false);
    ASSERT_TRUE(host.Press(ButtonAt("Canvas/InGame/Home")));
    // The pause comes some way into the transition, not with the press, so wait for it and only
    // then for the menu.
    StepUntil([&] { return Game()->GameState() == DiceGameState::Pause; }, 3);
    EXPECT_EQ(Game()->GameState(), DiceGameState::Pause);
    host.Advance(1);
    EXPECT_EQ(TopScreen(), "MainMenu");
}

TEST_F(InGameTest, AGameThatEndsDuringHomesFadeIsNotPaused) {
    StartWith({});
    ASSERT_TRUE(host.Press(ButtonAt("Canvas/InGame/Home")));
    // Ends the game while the fade from the press is still running. The fade's later pause must
    // not overwrite the state the finish has set.
    Game()->GameFinish(false);
    host.Advance(2);
    EXPECT_EQ(Game()->GameState(), DiceGameState::Init);
    EXPECT_EQ(TopScreen(), "LevelComplete");
}

TEST_F(InGameTest, BombButtonShowsOnlyWhileABombMayBeTaken) {
    StartWith({});
    auto* bomb = Find("Canvas/InGame/Bomb")->GetComponent<BombButton>();
    EXPECT_FALSE(bomb->IsShown()) << "an empty board has nothing to blow up";

    At(2, 2)->SetDice(3);
    // The die was placed by hand, so the list of empty points is refreshed and the channel raised
    // by hand too, before the button is asked.
    Board()->freshNoDiceCheckPointLst();
    Screen().holderChangeChannelSO->RaiseEvent();
    EXPECT_TRUE(bomb->IsShown());
    host.Advance(0.3f);
    EXPECT_EQ(Find("Canvas/InGame/Bomb/Count/Text")->GetComponent<engine::Text>()->text, "3");

    BombButton::GrantBomb(host.GetWorld(), bomb->GetNode(), nullptr);
    // The grant takes one from the 3 shown on the button; the second grant below must leave the 2
    // alone.
    EXPECT_EQ(Model().SingleBombCount, 2);
    Screen().holderChangeChannelSO->RaiseEvent();
    EXPECT_FALSE(bomb->IsShown()) << "a bomb in hand";
    BombButton::GrantBomb(host.GetWorld(), bomb->GetNode(), nullptr);
    EXPECT_EQ(Model().SingleBombCount, 2) << "never two at once";

    // Clears the bomb in hand first, so that the count of zero is what keeps the button hidden.
    Dealer()->ResetShowBoard();
    Model().SingleBombCount = 0;
    Screen().holderChangeChannelSO->RaiseEvent();
    EXPECT_FALSE(bomb->IsShown()) << "none left";
    // Calls the handler directly, as the button is hidden at this point.
    bomb->OnButtonClick();
    EXPECT_EQ(TopScreen(), "InGame") << "a stray press opens nothing";
    EXPECT_EQ(Model().SingleBombCount, 0);
}

}  // namespace
