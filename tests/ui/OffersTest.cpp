// The two offers of a dice game on the real main scene: the full piggy bank's extra die and the
// revive when the board is full, played through the pointer, with rewarded advertisements that
// the test closes itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dice/board/BoardFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/AppEvents.h"
#include "engine/ui/Button.h"
#include "services/FakeRewardProvider.h"
#include "ui/ExtraDicePopUp.h"
#include "ui/InGame.h"
#include "ui/RevivePopUp.h"

namespace {

using ZEPT::ExtraDicePopUp;

struct Offers : BoardFixture {
    // Taps the button at `path` through the pointer; fails the test when it is not reachable.
    void Tap(const std::string& path) {
        // A fatal assertion leaves this helper but not the test that called it. Tests that cannot
        // go on after a failed helper check HasFatalFailure() themselves.
        engine::Node* n = Find(path);
        ASSERT_NE(n, nullptr) << path;
        ASSERT_TRUE(host.Press(*n->GetComponent<engine::Button>())) << path;
    }
    template <class Screen>
    Screen& ScreenOf(ZEPT::UIType type) {
        auto* ui = ZEPT::UIManager::Instance(host.GetWorld())->getUiBase(type);
        return *dynamic_cast<Screen*>(ui);
    }
    ZEPT::InGame& InGame() { return ScreenOf<ZEPT::InGame>(ZEPT::UIType::InGame); }
    ExtraDicePopUp& Extra() { return ScreenOf<ExtraDicePopUp>(ZEPT::UIType::ExtraDice); }
    ZEPT::RevivePopUp& Revive() { return ScreenOf<ZEPT::RevivePopUp>(ZEPT::UIType::Revive); }
    // Searches the whole stack, so it also finds a popup lying under another screen, which
    // TopScreen() would not show.
    bool OnStack(const std::string& name) {
        for (ZEPT::UIBase* ui : ZEPT::UIManager::Instance(host.GetWorld())->Stack())
            if (ui->GetNode().Name() == name) return true;
        return false;
    }

    // Every cue the scene's audio channel is asked to play, in order.
    std::vector<const AudioCueSO*> cues;
    // Wraps the handler already on the channel and passes each cue on to it with its arguments
    // unchanged. Call it once per test: a second call would wrap the first wrapper and record each
    // cue twice.
    void ListenToCues() {
        AudioCueEventChannelSO& channel = *Revive()._audioCueChannel.Get();
        channel.OnAudioCueRequested =
            [this, play = channel.OnAudioCueRequested](
                const AudioCueSO& cue, const engine::AudioConfiguration& config, engine::Vec3 at) {
                cues.push_back(&cue);
                return play ? play(cue, config, at) : engine::AudioHandle{};
            };
    }
    // Cues are told apart by address, so pass the very object the popup refers to.
    long Played(const AudioCueSO* cue) { return std::count(cues.begin(), cues.end(), cue); }
};

// ---- Extra dice ----

struct ExtraDice : Offers {
    static constexpr const char* kPanel = "Canvas/ExtraDicePopUp/Panel/";

    // A game whose piggy bank is full, the popup opened from it.
    void OpenFromAFullPig() {
        // A score equal to the threshold already counts as full: 400 against 400. Both values are
        // in place before the game starts, so the in-game screen comes up with the full pig's
        // button showing.
        Model().CurrentScore = 400;
        Model().NextPigScore = 400;
        StartWith({});
        ASSERT_TRUE(InGame().pigBtnGo->ActiveSelf()) << "the full pig's button";
        Open();
    }
    // As a player: through the piggy-bank hint's pig while the hint is up, else the pig itself.
    void Open() {
        // The hint may be absent or inactive, and both cases fall back to the pig itself.
        engine::Node* hint = Find("Canvas/InGame/Tutorial/PigButton");
        Tap(hint && hint->ActiveInHierarchy() ? "Canvas/InGame/Tutorial/PigButton"
                                              : "Canvas/InGame/Pig");
        host.Advance(0.5f);  // the show animation and the lift
        ASSERT_EQ(TopScreen(), "ExtraDicePopUp");
    }
    // Button `chosen` shows its die lifted and enlarged, in its "idle" state, with its glow full
    // and sparkling; the others rest, "ready", without glow.
    void ExpectChosen(int chosen) {
        // The pose is compared at its end values, so let the lift finish before calling this; the
        // tests advance 0.3 after a tap. With `chosen` 1, button 1 must be up while 0 and 2 rest.
        EXPECT_EQ(Extra().SelectNum(), chosen);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("button " + std::to_string(i));
            engine::Node& die = *Extra().DiePicture(i);
            const bool on = i == chosen;
            EXPECT_NEAR(die.LocalPosition().y, on ? ExtraDicePopUp::kLift : 0, 1e-3f);
            EXPECT_NEAR(die.LocalScale().x, on ? ExtraDicePopUp::kLiftScale : 1, 1e-4f);
            EXPECT_EQ(die.GetComponent<engine::Animator>()->CurrentStateName(),
                      on ? "Idle" : "Ready");
            EXPECT_NEAR(Extra().Glow(i)->fillAmount, on ? 1 : 0, 1e-4f);
            EXPECT_EQ(Extra().Sparkles(i)->IsPlaying(), on);
        }
    }
    // The die flying into the holder; null when none is.
    Dice* Flying(int number) {
        // Looks through the holder's direct children and returns the first active die with this
        // number. Inactive dice are passed over, so a leftover one is not taken for the die in
        // flight.
        engine::Node& holder = Holder()->GetNode();
        for (int i = 0; i < holder.ChildCount(); ++i)
            if (Dice* d = holder.GetChild(i)->GetComponent<Dice>();
                d && d->GetDiceType() == number && holder.GetChild(i)->ActiveSelf())
                return d;
        return nullptr;
    }
};

TEST_F(ExtraDice, TheFirstOpeningPreselectsTheDiamondAndMarksTheHintAndAChoiceLiftsItsDie) {
    Model().TutorialPighengheng = 0;
    OpenFromAFullPig();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Model().TutorialPighengheng, 1);
    EXPECT_EQ(app.Store().GetInt("TutorialPighengheng", 0), 1) << "stored at once";
    EXPECT_FALSE(InGame().pigBtnGo->ActiveSelf()) << "the popup hides the piggy bank";
    EXPECT_FALSE(InGame().fullPigAnimator->GetNode().ActiveSelf());
    // Index 1 is the diamond. The other buttons are 0 for Horizontal and 2 for Vertical.
    ExpectChosen(1);

    // The chosen die again: it drops back to rest and lifts once more.
    Tap(std::string(kPanel) + "Diamond");
    // Read right after the tap, before the new lift has had time to finish. Without this check a
    // tap that did nothing would pass, because the die ends in the same pose as before.
    EXPECT_LT(Extra().DiePicture(1)->LocalPosition().y, ExtraDicePopUp::kLift / 2);
    host.Advance(0.3f);
    ExpectChosen(1);

    Tap(std::string(kPanel) + "Horizontal");
    host.Advance(0.3f);
    ExpectChosen(0);
}

TEST_F(ExtraDice, YesInsertsTheChosenDieFromItsButtonOnceReportsItAndEmptiesThePig) {
    Model().TutorialPighengheng = 1;
    OpenFromAFullPig();
    ASSERT_FALSE(HasFatalFailure());
    // A copy taken before the choice, to compare with the queue afterwards. It must not be empty,
    // or finding it again in the next group would prove little.
    const DiceNumGroup hand = Model().CurrenDiceNumGroup;
    ASSERT_FALSE(hand.empty());
    Tap(std::string(kPanel) + "Vertical");
    host.Advance(0.3f);
    // The button's place is taken before Yes is pressed, while the panel is still at rest, and as
    // a world point so that it can be compared with the die's position.
    const engine::Vec3 from = Dealer()->WorldPointOf(*Find(std::string(kPanel) + "Vertical"));

    Tap(std::string(kPanel) + "Yes");
    Dice* die = Flying(9);
    ASSERT_NE(die, nullptr) << "a column die on its way";
    const engine::Vec3 at = die->GetNode().Position();
    EXPECT_NEAR(at.x, from.x, 0.05f) << "it starts at the button";
    EXPECT_NEAR(at.y, from.y, 0.25f);
    // The inserted die goes to the front and pushes the queue back by one: 9 becomes the current
    // group and the earlier hand becomes the next.
    EXPECT_EQ(Model().CurrenDiceNumGroup, DiceNumGroup{9});
    EXPECT_EQ(Model().NextDiceNumGroup, hand) << "the group in hand comes after it";
    ASSERT_TRUE(Extra().propUseLogSO->Attrs());
    EXPECT_EQ(std::get<std::string>(Extra().propUseLogSO->Attrs()->at("prop")), "Vertical");
    // The pig was full at 400, so the following threshold is 400 + 400 = 800.
    EXPECT_EQ(Model().NextPigScore, 800) << "full again 400 points later";
    // A second yes while it closes gives nothing more.
    Tap(std::string(kPanel) + "Yes");
    // Had the same shift run again, the 9 would have moved into the next group and displaced the
    // hand.
    EXPECT_EQ(Model().NextDiceNumGroup, hand);

    // Two things must come together here: the popup has left and the die has landed in the holder.
    // The result is tested again below, so running out of time shows up as a failure.
    StepUntil([&] { return TopScreen() == "InGame" && Held() == DiceNumGroup{9}; }, 2);
    EXPECT_EQ(Held(), DiceNumGroup{9});
    EXPECT_FALSE(Find(std::string(kPanel) + "Vertical")->ActiveSelf()) << "taken";
    StepUntil([&] { return !InGame().IsFilling(); }, 1);
    EXPECT_FALSE(InGame().pigBtnGo->ActiveSelf());
    EXPECT_TRUE(InGame().noFullPig->ActiveSelf());
    EXPECT_NEAR(InGame().fillImage->fillAmount, 0, 1e-4f) << "the piggy bank is empty again";

    // 400 points later it is full again; the next opening has every die back and keeps the
    // last choice.
    Model().CurrentScore = 800;
    // The event is what tells the listeners about the new score. The model is changed first, so
    // both give 800, which equals the new threshold and fills the pig.
    Board()->numberCounterChannelSO->RaiseEvent(800);
    StepUntil([&] { return InGame().pigBtnGo->ActiveSelf(); }, 2);
    Open();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Find(std::string(kPanel) + "Vertical")->ActiveSelf());
    // Index 2 is Vertical, the die taken last time, and not the diamond that a first opening
    // preselects.
    ExpectChosen(2);
}

TEST_F(ExtraDice, BackGivesNoDieAndLeavesThePigFull) {
    Model().TutorialPighengheng = 1;
    OpenFromAFullPig();
    ASSERT_FALSE(HasFatalFailure());
    const DiceNumGroup hand = Model().CurrenDiceNumGroup;
    Tap(std::string(kPanel) + "Back");
    StepUntil([&] { return TopScreen() == "InGame"; }, 1);
    EXPECT_EQ(TopScreen(), "InGame");
    EXPECT_EQ(Model().CurrenDiceNumGroup, hand);
    // The threshold stays at 400, where accepting a die would have moved it to 800. With the score
    // still at 400 the pig therefore counts as full.
    EXPECT_EQ(Model().NextPigScore, 400);
    EXPECT_FALSE(Extra().propUseLogSO->Attrs()) << "nothing to report";
    EXPECT_TRUE(InGame().pigBtnGo->ActiveSelf()) << "the full pig is back";
    EXPECT_TRUE(InGame().fullPigAnimator->GetNode().ActiveSelf());
}

// ---- Revive ----

struct ReviveOffer : Offers {
    static constexpr const char* kPanel = "Canvas/RevivePopUp/Panel/";
    // Borrowed from the installer, which hands back a reference. It is set before each test body
    // runs, so the tests use it without a null check.
    FakeRewardProvider* ads = nullptr;

    void SetUp() override {
        BoardFixture::SetUp();
        ads = &InstallFakeRewards(host.GetWorld());
    }
    // A game on a board with one free cell, and a die that fills it without a merge.
    void FillTheBoard() {
        // The board has 25 cells. The override leaves (4, 4) free with the value 0, so 24 are
        // taken, and the drop of a 3 there makes it 25 through an ordinary move.
        StartWith(FullBoard({{4, 4, 0}}));
        Drop({{4, 4, 3}});
    }
    void AwaitOffer() {
        StepUntil([&] { return TopScreen() == "RevivePopUp"; }, 2);
        ASSERT_EQ(TopScreen(), "RevivePopUp");
    }
    // The share of the countdown still to run, read from the picture the player sees. It falls as
    // time passes.
    float Ring() {
        return Find(std::string(kPanel) + "Countdown/Ring")
            ->GetComponent<engine::Image>()
            ->fillAmount;
    }
};

// How the offer leaves the game: ended, going on with cells cleared, or going on with the board
// still full.
enum class Outcome { Finished, Revived, Neither };

struct ReviveCase {
    const char* name;
    bool loaded;         // an advertisement is ready when revive is pressed
    const char* button;  // pressed during the countdown; null for none
    int closeWatched;    // the advertisement closes: 1 watched, 0 early, -1 never shown
    Outcome outcome;
};

// ReviveOffer brings the scene and the fake advertisements, and the parameter interface adds
// GetParam().
struct ReviveOutcome : ReviveOffer, testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveOutcome, EndsAsThePlayerChose) {
    const ReviveCase& c = GetParam();
    FillTheBoard();
    AwaitOffer();
    ASSERT_FALSE(HasFatalFailure());
    // The offer is counted when it appears, before the player has answered it.
    EXPECT_EQ(Model().ReviveCount, 1);
    host.Advance(1);
    // Set with the popup already open, so the case holds only if the revive button asks for
    // readiness at the press and not when the offer was made.
    ads->loaded = c.loaded;
    if (c.button) Tap(std::string(kPanel) + c.button);
    if (c.closeWatched >= 0) {
        EXPECT_EQ(ads->shown, std::vector<std::string>{"game_revive"});
        ads->Close(c.closeWatched == 1);
    } else {
        // Covers the cases without a revive press and also NotLoaded, where the press must not
        // show an advertisement.
        EXPECT_TRUE(ads->shown.empty());
    }
    // The limit leaves room for CountdownEnds, where nothing is pressed and the rest of the
    // countdown has to run out first.
    StepUntil([&] { return !OnStack("RevivePopUp"); }, 6);
    ASSERT_FALSE(OnStack("RevivePopUp"));
    host.Advance(0.2f);

    switch (c.outcome) {
        case Outcome::Finished:
            EXPECT_TRUE(Game()->IsGameFinish());
            StepUntil([&] { return TopScreen() == "LevelComplete"; }, 2);
            EXPECT_EQ(TopScreen(), "LevelComplete");
            break;
        case Outcome::Revived:
            EXPECT_FALSE(Game()->IsGameFinish());
            EXPECT_EQ(Game()->GameState(), DiceGameState::Ingame);
            EXPECT_LT(Occupied(), 25) << "room cleared";
            // The new group arrives some time after the cells are cleared, so the holder may still
            // be empty at this point.
            StepUntil([&] { return !Held().empty(); }, 2);
            EXPECT_FALSE(Held().empty()) << "and a new group dealt";
            EXPECT_TRUE(Game()->gameReviveLogSO->Attrs());
            EXPECT_EQ(TopScreen(), "InGame");
            break;
        // Back closes the offer without ending the game or clearing a cell, which sets it apart
        // from NoThanks.
        case Outcome::Neither:
            EXPECT_FALSE(Game()->IsGameFinish());
            EXPECT_EQ(Game()->GameState(), DiceGameState::Ingame);
            EXPECT_EQ(Occupied(), 25) << "back on the full board";
            EXPECT_EQ(TopScreen(), "InGame");
            break;
    }
}

// The last argument turns each case's name into the test's suffix, as in
// EndsAsThePlayerChose/Watched. GoogleTest needs these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Offer, ReviveOutcome,
    testing::Values(ReviveCase{"CountdownEnds", true, nullptr, -1, Outcome::Finished},
                    ReviveCase{"NoThanks", true, "NoThanks", -1, Outcome::Finished},
                    ReviveCase{"Watched", true, "Revive", 1, Outcome::Revived},
                    ReviveCase{"ClosedEarly", true, "Revive", 0, Outcome::Finished},
                    ReviveCase{"NotLoaded", false, "Revive", -1, Outcome::Finished},
                    ReviveCase{"Back", true, "Back", -1, Outcome::Neither}),
    [](const testing::TestParamInfo<ReviveCase>& info) { return info.param.name; });

TEST_F(ReviveOffer, TheCountdownTicksAndARevivePressFreezesItWhileTheAdvertisementPlays) {
    // Listening starts before the board fills, so that a tick at the very start of the countdown
    // is recorded too.
    ListenToCues();
    FillTheBoard();
    AwaitOffer();
    ASSERT_FALSE(HasFatalFailure());
    host.Advance(1.6f);
    EXPECT_EQ(Played(Revive().timmingCueSO), 2) << "a tick a second";
    Tap(std::string(kPanel) + "Revive");
    const float ring = Ring();
    // The bounds show that the countdown had moved and was still far from its end when it froze. A
    // ring stuck at full or already empty would also stay unchanged below.
    EXPECT_GT(ring, 0.5f);
    EXPECT_LT(ring, 0.9f);

    host.Advance(8);  // longer than the whole countdown
    // Exact equality is meant: a frozen countdown does not touch the value at all.
    EXPECT_EQ(Ring(), ring) << "frozen where it was";
    EXPECT_EQ(Played(Revive().timmingCueSO), 2);
    EXPECT_EQ(TopScreen(), "RevivePopUp");
    EXPECT_FALSE(Game()->IsGameFinish()) << "no timeout";
    // Tap() also requires the button to be reachable, so the press does arrive and it is the popup
    // that must ignore it.
    Tap(std::string(kPanel) + "NoThanks");
    host.Advance(0.5f);
    EXPECT_FALSE(Game()->IsGameFinish()) << "the choice is made";

    // Closing the advertisement as watched is what brings the revive. Until then the popup stays
    // on top.
    ads->Close(true);
    StepUntil([&] { return TopScreen() == "InGame"; }, 1);
    EXPECT_EQ(TopScreen(), "InGame");
    EXPECT_FALSE(Game()->IsGameFinish());
    EXPECT_LT(Occupied(), 25);
}

TEST_F(ReviveOffer, TheCountdownStandsStillWhileTheAppIsOutOfFocus) {
    auto& events = host.GetWorld().Get<engine::AppEvents>();
    FillTheBoard();
    AwaitOffer();
    ASSERT_FALSE(HasFatalFailure());
    host.Advance(1);
    events.RaisePause(true);
    // Read after the pause is raised, so that no running frame can fall between this value and the
    // one compared with it.
    const float ring = Ring();
    host.Advance(8);  // longer than the whole countdown
    EXPECT_EQ(Ring(), ring) << "frozen while nobody is there";
    EXPECT_EQ(TopScreen(), "RevivePopUp");
    EXPECT_FALSE(Game()->IsGameFinish());

    events.RaisePause(false);
    host.Advance(0.5f);
    EXPECT_LT(Ring(), ring) << "and going on from there on return";
    StepUntil([&] { return Game()->IsGameFinish(); }, 8);
    EXPECT_TRUE(Game()->IsGameFinish()) << "the countdown still ends the game";
}

TEST_F(ReviveOffer, ASecondFullBoardInTheSameGameEndsItWithoutAnOffer) {
    FillTheBoard();
    AwaitOffer();
    ASSERT_FALSE(HasFatalFailure());
    Tap(std::string(kPanel) + "Revive");
    ads->Close(true);
    StepUntil([&] { return TopScreen() == "InGame" && !Held().empty(); }, 2);
    ASSERT_LT(Occupied(), 25);

    // The freed cells filled as before, and the last of them by a drop.
    std::vector<Cell> freed;
    // Walks the layout of the full board and keeps the cells that hold no die now, with the
    // numbers they had. Refilling them with those numbers brings back the arrangement that had no
    // merge.
    for (const Cell& c : FullBoard())
        if (At(c.x, c.y)->Status() != CheckPointStatus::Dice) freed.push_back(c);
    // Taking the last element of an empty vector is undefined, so the test stops here if nothing
    // was freed.
    ASSERT_FALSE(freed.empty());
    const Cell last = freed.back();
    freed.pop_back();
    // These dice are set straight on their cells without a drop, so the board's list is refreshed
    // by hand before the real drop. If three cells were freed, two are set here and the third is
    // dropped.
    for (const Cell& c : freed) At(c.x, c.y)->SetDice(c.n);
    Board()->freshNoDiceCheckPointLst();
    Drop({last});
    host.Advance(0.2f);
    // The first offer had raised the count to 1. Since finishing puts it back to 0, the missing
    // offer is proved by the stack and the advertisement list below.
    EXPECT_EQ(Model().ReviveCount, 0) << "the finished game is reset";
    EXPECT_TRUE(Game()->IsGameFinish());
    EXPECT_FALSE(OnStack("RevivePopUp"));
    EXPECT_EQ(ads->shown.size(), 1u) << "no second advertisement";
}

}  // namespace
