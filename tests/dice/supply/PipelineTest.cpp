// The next-dice pipeline in the real scene: rolling and splitting, dealing from below, dice from a
// button, the bomb with the group in hand parked at the bomb button, resets, the screen fit and a
// saved game resumed with the same group.
#include <memory>
#include <optional>

#include "HolderFixture.h"
#include "dice/supply/BombButton.h"
#include "dice/supply/DiceNextHolder.h"
#include "engine/render/Screen.h"
#include "ui/SafeAreaAdaptor.h"

namespace {

using engine::Vec3;

// Compares x and y only, within a thousandth of a unit; z is left out.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

// Adds a view of the dealer and the small next holder to the holder fixture, and counts the
// announcements of a changed holder.
class Pipeline : public HolderFixture {
  protected:
    // Announcements since the last zeroing. Tests set it to 0 just before the step they measure,
    // since earlier deals count too.
    int holderChanges = 0;

    void SetUp() override {
        HolderFixture::SetUp();
        // The channel is reached through the scene's dealer, so the base set-up has to come first.
        Dealer()->holderChangeChannelSO->Subscribe([this] { ++holderChanges; });
    }
    DiceNextHolder* Next() { return Dealer()->nextHolder; }
    // Deals `group` from below as the next group after a placement, and waits until it is held.
    void DealFromBelow(const DiceNumGroup& group) {
        Holder()->ResetStatus();
        // A group left as current would be dealt itself, as the bomb tests below rely on. With it
        // cleared, the next group moves up.
        Model().CurrenDiceNumGroup.clear();
        Model().NextDiceNumGroup = group;
        // With 2 a pair stays whole; with 1 it would be split into singles.
        Dealer()->ShowDice(2);
        StepUntil([&] { return Holder()->CanHold(); });
    }
    // The numbers at the next holder in die order, empty when nothing is parked there.
    DiceNumGroup Parked() {
        DiceNumGroup numbers;
        if (HolderGroup* group = Next()->Group())
            for (Dice* d : group->DiceGroup()) numbers.push_back(d->GetDiceType());
        return numbers;
    }
};

TEST_F(Pipeline, RollingSplitsAPairThatCannotFitAndRollsAheadOnlyWhenAsked) {
    struct Case {
        // The largest group the board can take: 1 splits a pair, 2 leaves it whole.
        int cnt;
        DiceNumGroup next;
        bool hasNextDice;
        DiceNumGroup current;
        std::optional<DiceNumGroup> following;  // none: a fresh roll
    };
    // With room for singles only, {5, 2} gives 2 now and 5 next, the smaller first whatever the
    // order. The rest of a split pair becomes the next group even when rolling ahead is off. If
    // nothing is left over, hasNextDice decides between a fresh roll and an empty next group.
    const Case cases[] = {
        {1, {2, 5}, true, {2}, DiceNumGroup{5}}, {1, {5, 2}, false, {2}, DiceNumGroup{5}},
        {2, {2, 5}, true, {2, 5}, std::nullopt}, {2, {2, 5}, false, {2, 5}, DiceNumGroup{}},
        {1, {4}, false, {4}, DiceNumGroup{}},
    };
    Begin();
    for (const Case& c : cases) {
        Dealer()->hasNextDice = c.hasNextDice;
        Model().NextDiceNumGroup = c.next;
        Dealer()->RollNextDice(c.cnt);
        EXPECT_EQ(Model().CurrenDiceNumGroup, c.current) << "cnt " << c.cnt;
        if (c.following) {
            EXPECT_EQ(Model().NextDiceNumGroup, *c.following) << "cnt " << c.cnt;
        } else {
            const DiceNumGroup& rolled = Model().NextDiceNumGroup;
            // An empty roll would pass the loop below without a single check.
            ASSERT_FALSE(rolled.empty());
            for (int n : rolled) EXPECT_TRUE(n >= 1 && n <= 7) << n;
        }
    }
}

TEST_F(Pipeline, APairDealtWhereOnlySingleCellsAreFreeComesAsTwoSinglesSmallerFirst) {
    Begin(FullBoard({{0, 0, 0}, {2, 2, 0}}));
    // Two cells are free but do not touch, so the result is 1: it tells the size of group that
    // fits, not the number of free cells.
    ASSERT_EQ(Board()->GetCanPointNum(), 1);
    Holder()->ResetStatus();
    Model().CurrenDiceNumGroup.clear();
    Model().NextDiceNumGroup = {2, 5};
    Game()->ShowNewDice(Board()->GetCanPointNum());
    StepUntil([&] { return Holder()->CanHold(); });
    EXPECT_EQ(Held(), (DiceNumGroup{2}));
    EXPECT_EQ(Model().NextDiceNumGroup, (DiceNumGroup{5}));

    // Taking (0, 0) leaves (2, 2) as the one free cell, still enough for the waiting 5.
    DropOn(CellSpot(0, 0));
    ASSERT_EQ(At(0, 0)->DiceNum(), 2);
    StepUntil([&] { return Holder()->CanHold(); });
    EXPECT_EQ(Held(), (DiceNumGroup{5})) << "the larger die follows";
}

TEST_F(Pipeline, AGroupRisesFromBelowAndIsHeldAfterItsSecondDieStarted) {
    Begin();
    Holder()->ResetStatus();
    Model().CurrenDiceNumGroup.clear();
    Model().NextDiceNumGroup = {3, 4};
    // The set-up has dealt a group already, so the counter and the log are cleared to see this
    // deal alone.
    holderChanges = 0;
    host.Logs().Clear();
    Dealer()->ShowDice(2);
    ASSERT_TRUE(Dealer()->IsDealing());
    EXPECT_EQ(host.Logs().Count("bottomToDiceHolder"), 1);
    host.Frames(1);
    EXPECT_FALSE(Holder()->CanHold()) << "no press while the dice fly in";
    // The dice enter the holder and become pressable before this tenth of a second is over, with
    // one announcement for the pair and not one per die.
    host.Advance(0.1f);
    ASSERT_EQ(Held(), (DiceNumGroup{3, 4}));
    EXPECT_TRUE(Holder()->CanHold());
    EXPECT_EQ(holderChanges, 1);
    const auto& dice = Holder()->Group()->DiceGroup();
    EXPECT_EQ(dice[0]->SortingOrder(), 510);
    EXPECT_EQ(dice[1]->SortingOrder(), 520);
    EXPECT_EQ(dice[0]->GetNode().Parent(), &Holder()->GetNode());
    ExpectNear(dice[0]->GetNode().Position(), Home() + Holder()->LeftPos, "left die");
    ExpectNear(dice[1]->GetNode().Position(), Home() + Holder()->RightPos, "right die");

    holderChanges = 0;
    // Replaces the pair in hand. With false as the second argument, the change of holder is not
    // announced.
    Dealer()->ShowAimGroup({1}, false);
    host.Advance(0.15f);
    EXPECT_EQ(Held(), (DiceNumGroup{1}));
    EXPECT_EQ(holderChanges, 0) << "scripted groups settle silently";
}

TEST_F(Pipeline, AnExtraDieFliesInFromItsButtonAndTheGroupInHandIsDealtAgainAfterIt) {
    Begin();
    DealFromBelow({3, 4});
    const Vec3 button{3, -2, 0};
    holderChanges = 0;
    // The new die becomes the current group, and the pair in hand moves to the next group as
    // numbers. Its dice leave the holder at once.
    Game()->InsertDice({7}, {button});
    EXPECT_EQ(Model().CurrenDiceNumGroup, (DiceNumGroup{7}));
    EXPECT_EQ(Model().NextDiceNumGroup, (DiceNumGroup{3, 4}));
    EXPECT_EQ(Holder()->Group(), nullptr) << "the pair in hand is put away";
    ASSERT_TRUE(Dealer()->IsDealing());
    // The flight takes 0.7 s: the checks fall at 0.35 and 0.68, when the die is not yet held, and
    // at 0.72, when it is.
    host.Advance(0.35f);
    EXPECT_FALSE(Holder()->CanHold());
    host.Advance(0.33f);
    EXPECT_FALSE(Holder()->CanHold()) << "held only after 0.7 s";
    host.Advance(0.04f);
    ASSERT_EQ(Held(), (DiceNumGroup{7}));
    EXPECT_EQ(holderChanges, 1);
    Dice* die = Holder()->Group()->DiceGroup()[0];
    ExpectNear(die->GetNode().Position(), Home(), "in the holder's centre");
    EXPECT_FLOAT_EQ(die->GetNode().LocalScale().x, 1);
    EXPECT_EQ(die->SortingOrder(), 510);

    DropOn(CellSpot(2, 2));
    EXPECT_EQ(At(2, 2)->DiceNum(), 7);
    // Read before the wait, so the pair's return must add exactly one rise. It was put away, not
    // parked, so it comes from below again.
    const int risen = host.Logs().Count("bottomToDiceHolder");
    StepUntil([&] { return Holder()->CanHold(); });
    EXPECT_EQ(Held(), (DiceNumGroup{3, 4}));
    EXPECT_EQ(host.Logs().Count("bottomToDiceHolder"), risen + 1) << "new dice, from below";
}

TEST_F(Pipeline, ABombParksTheTurnedPairAtTheBombButtonAndBringsItBackAfterTheExplosion) {
    // The bomb needs a die to hit; on an empty board it would be replaced by the next group.
    Begin({{0, 0, 3}});
    // Without rolling ahead the next group stays free for the pair, and it can be empty again at
    // the end.
    Dealer()->hasNextDice = false;
    DealFromBelow({1, 6});
    for (int turn = 0; turn < 2; ++turn) {
        Holder()->TutorialRotate();
        // Lets each turn finish, because a call during a turn is ignored.
        host.Advance(0.2f);
    }
    ASSERT_EQ(Holder()->Group()->RotateCount(), 2);
    ASSERT_NE(Dealer()->singleBombBtn, nullptr);
    const Vec3 button = Dealer()->WorldPointOf(Dealer()->singleBombBtn->GetNode());
    BombButton::GrantBomb(host.GetWorld(), Dealer()->singleBombBtn->GetNode(), nullptr);
    // The answer is already yes while the bomb is still flying, before the holder has it.
    EXPECT_TRUE(Dealer()->IsHoldSingleBomb()) << "on its way already";
    EXPECT_EQ(Model().CurrenDiceNumGroup, (DiceNumGroup{10}));
    EXPECT_EQ(Model().NextDiceNumGroup, (DiceNumGroup{1, 6})) << "the parked pair follows";
    host.Advance(0.32f);
    ASSERT_EQ(Held(), (DiceNumGroup{10}));
    ASSERT_EQ(Parked(), (DiceNumGroup{1, 6}));
    engine::Node& parked = Next()->GetNode();
    ExpectNear(parked.Position(), button, "at the bomb button");
    EXPECT_NEAR(parked.LocalScale().x, 0.8f, 1e-4f);
    // Two quarter turns of -90 each, kept while parked.
    EXPECT_FLOAT_EQ(parked.LocalRotation(), -180);
    EXPECT_EQ(Next()->Group()->RotateCount(), 2);
    // Parked dice are ordered below the 510 and 520 used in the holder, so they draw behind a
    // group in hand.
    EXPECT_EQ(Next()->Group()->DiceGroup()[0]->SortingOrder(), 490);
    EXPECT_EQ(Next()->Group()->DiceGroup()[1]->SortingOrder(), 500);

    DropOn(CellSpot(0, 0));
    // The explosion comes first and its length does not matter here. Timing starts at the log line
    // that marks the way back, so the 0.3 s below is the flight alone.
    StepUntil([&] { return host.Logs().Count("nextHolderToDiceHolder") > 0; });
    const float back = StepUntil([&] { return Holder()->CanHold(); });
    EXPECT_NEAR(back, 0.3f, 2.5f * kFrame);
    EXPECT_EQ(Held(), (DiceNumGroup{1, 6}));
    EXPECT_EQ(Holder()->Group()->RotateCount(), 2);
    EXPECT_FLOAT_EQ(Holder()->GetNode().LocalRotation(), -180) << "the turn is kept";
    EXPECT_FALSE(Next()->HasNext());
    EXPECT_TRUE(Model().NextDiceNumGroup.empty());
    EXPECT_EQ(Model().CurrenDiceNumGroup, (DiceNumGroup{1, 6})) << "a save now keeps it";
    const auto& dice = Holder()->Group()->DiceGroup();
    // Half a turn mirrors the offsets, so die 0 rests where the right die of an unturned pair
    // would be.
    ExpectNear(dice[0]->GetNode().Position(), Home() - Holder()->LeftPos, "turned half way");
    // The shrinking to 0.8 must not stay on the dice, so the scale is read with the parents'
    // scales included.
    EXPECT_NEAR(dice[0]->GetNode().LossyScale().x, 1, 1e-4f);
}

TEST_F(Pipeline, ABombBesideAFollowingGroupShowsThatGroupSmallAtTheBombButton) {
    Begin({{0, 0, 3}});
    Holder()->ResetStatus();
    // No group is in hand here. The bomb is current and the pair waits only as numbers, so the
    // small dice must be made from the model.
    Model().CurrenDiceNumGroup = {10};
    Model().NextDiceNumGroup = {4, 5};
    Dealer()->ShowDice(2);
    host.Advance(0.15f);
    EXPECT_EQ(Held(), (DiceNumGroup{10}));
    EXPECT_EQ(Parked(), (DiceNumGroup{4, 5}));
    const Vec3 button = Dealer()->WorldPointOf(Dealer()->singleBombBtn->GetNode());
    ExpectNear(Next()->GetNode().Position(), button, "at the bomb button");
    // The die hangs under the scaled holder, so its offset shrinks to 0.8 along with its size.
    ExpectNear(Next()->Group()->DiceGroup()[1]->GetNode().Position(),
               button + Holder()->RightPos * 0.8f, "right die, shrunk");
}

TEST_F(Pipeline, ABombOnAnEmptyBoardIsReplacedByTheNextGroup) {
    Begin();
    Holder()->ResetStatus();
    Model().CurrenDiceNumGroup = {10};
    // The 4 has to move up into the holder instead of being parked, which leaves the next holder
    // empty.
    Model().NextDiceNumGroup = {4};
    Dealer()->ShowDice(2);
    host.Advance(0.15f);
    EXPECT_EQ(host.Logs().Count("Current Is SingleBomb But CheckBoard Empty!"), 1);
    EXPECT_EQ(Held(), (DiceNumGroup{4}));
    EXPECT_FALSE(Next()->HasNext());
}

TEST_F(Pipeline, AResetCallsOffADealInFlightAndDropsAParkedGroup) {
    Begin({{0, 0, 3}});
    DealFromBelow({1, 6});
    BombButton::GrantBomb(host.GetWorld(), Dealer()->singleBombBtn->GetNode(), nullptr);
    // Long enough for the bomb to arrive and the pair to be parked at the button.
    host.Advance(0.35f);
    ASSERT_TRUE(Next()->HasNext());
    Dealer()->ResetShowBoard();
    EXPECT_FALSE(Next()->HasNext()) << "a parked group belongs to the game that ended";
    EXPECT_EQ(Holder()->Group(), nullptr);

    // Taken after the first reset, so the dice of the bomb and the parked pair don't blur the
    // comparison below.
    const int idle = Game()->_dicePoolSO->IdleCount();
    Model().NextDiceNumGroup = {2, 5};
    Dealer()->ShowDice(2);
    // Stops in mid-flight: the dice are out of the pool but not yet in the holder.
    host.Advance(0.05f);
    host.Logs().Clear();
    Dealer()->ResetShowBoard();
    // Longer than a deal from below takes, so a leftover step of the cancelled deal would have put
    // its dice in the holder by now.
    host.Advance(0.2f);
    EXPECT_EQ(Holder()->Group(), nullptr) << "the called-off deal never lands in the holder";
    EXPECT_FALSE(Dealer()->IsDealing());
    EXPECT_EQ(host.Logs().Count("origin group not destory yet!"), 0);
    EXPECT_EQ(Game()->_dicePoolSO->IdleCount(), idle) << "its dice went back to the pool";
}

TEST_F(Pipeline, OnATallScreenTheHolderAreaMovesPartOfTheWayToItsMarker) {
    Begin();
    engine::Node& area = Dealer()->GetNode();
    const float origin = area.Position().y;
    engine::Node& aim = *Dealer()->diceShowBoardAimTrans;
    auto& screen = host.GetWorld().Get<engine::Screen>();

    aim.SetPosition({0, origin + 0.5f, 0});  // nearer the middle: stays
    // The safe area is shrunk before each check, so the frame has a screen change to respond to.
    // Otherwise staying put would prove nothing.
    screen.safeArea.h -= 10;
    host.Frames(1);
    EXPECT_FLOAT_EQ(area.Position().y, origin);

    aim.SetPosition({0, origin - 1.5f, 0});
    screen.safeArea.h -= 10;
    host.Frames(1);
    // The marker is 1.5 below and the area moves 0.9, which is 0.6 of the way.
    EXPECT_NEAR(area.Position().y, origin - 0.9f, 1e-4f);
}

// Two runs of the app on one store file: the first saves at a pause, the second resumes.
class PipelineResume : public ::testing::Test {
  protected:
    // One run of the app. The app is built on the host and declared after it, so it is destroyed
    // first.
    struct Session {
        engine::HeadlessHost host;
        game::GameApp app;
        Session(const std::filesystem::path& dir)
            : host([&] {
                  engine::AppOptions o;
                  o.headless = true;
                  o.dataDir = dir.string();
                  return o;
              }()),
              app(host.GetApp(),
                  {testing_support::BuildDir() / "assets", testing_support::BuildDir() / "config"},
                  (dir / "store.db").string()) {
            app.Start();
            host.Advance(1.2f);
            // Set in each session after the start, so both runs go on from the same tutorial state
            // whatever was loaded.
            ApplicationModel::Get().TutorialStep_1_0_16 = 6;
            ApplicationModel::SetTutorialDiamondStep(3);
        }
        GameManager* Game() { return GameManager::Instance(host.GetWorld()); }
        ShowBoardManager* Dealer() { return Game()->showBorad; }
        // Takes null for an empty holder and gives no numbers.
        DiceNumGroup Numbers(const HolderGroup* group) {
            DiceNumGroup numbers;
            if (group)
                for (Dice* d : group->DiceGroup()) numbers.push_back(d->GetDiceType());
            return numbers;
        }
        // A game with a die at (0, 0) and `group` in hand.
        void Play(const DiceNumGroup& group) {
            Game()->GameStart();
            // Placed directly, without a drop. The die keeps the board from being empty, which the
            // bomb needs in order to stay in hand.
            CheckerBoardManager::Instance(host.GetWorld())->GetCheckPointByIndex(0, 0)->SetDice(3);
            CheckerBoardManager::Instance(host.GetWorld())->freshNoDiceCheckPointLst();
            host.Advance(0.2f);
            Dealer()->diceHolder->ResetStatus();
            // As the current group is empty, the given group moves up and becomes the one in hand.
            ApplicationModel::Get().CurrenDiceNumGroup.clear();
            ApplicationModel::Get().NextDiceNumGroup = group;
            Dealer()->ShowDice(2);
            host.Advance(0.2f);
        }
    };

    // Declared before the session, so the directory is removed only after the app has let go of
    // its store.
    testing_support::TempDir data{"pipsaw-pipeline"};
    std::unique_ptr<Session> run = std::make_unique<Session>(data.Path());

    void Reopen() {
        // The first run has to end before the second opens the same store. Assigning the new
        // session directly would build it while the old one was still alive.
        run.reset();
        run = std::make_unique<Session>(data.Path());
        run->Game()->GameStart();
        run->host.Advance(0.2f);
    }
};

TEST_F(PipelineResume, AGameSavedMidGameResumesWithTheSameGroup) {
    run->Play({2, 5});
    // The pause is what saves. Nothing else is called before the run ends, so the resumed group
    // comes from what was stored here.
    run->Game()->GamePause();
    Reopen();
    EXPECT_EQ(run->Numbers(run->Dealer()->diceHolder->Group()), (DiceNumGroup{2, 5}));
}

TEST_F(PipelineResume, AGameSavedWithTheBombInHandResumesWithThePairSmallAtTheBombButton) {
    run->Play({1, 6});
    BombButton::GrantBomb(run->host.GetWorld(), run->Dealer()->singleBombBtn->GetNode(), nullptr);
    // Lets the bomb land in the holder and the pair reach the button before the save.
    run->host.Advance(0.4f);
    run->Game()->GamePause();
    EXPECT_EQ(run->app.Store().GetString("CurrenDiceNumGroup"), "[10]");
    Reopen();
    // Fetched after reopening, because the dealer of the first run is gone with its session.
    ShowBoardManager& dealer = *run->Dealer();
    EXPECT_EQ(run->Numbers(dealer.diceHolder->Group()), (DiceNumGroup{10}));
    ASSERT_TRUE(dealer.nextHolder->HasNext());
    // The pair was stored as the next group. It has to come back parked and small, not as the
    // group in hand.
    EXPECT_EQ(run->Numbers(dealer.nextHolder->Group()), (DiceNumGroup{1, 6}));
    EXPECT_NEAR(dealer.nextHolder->GetNode().LocalScale().x, 0.8f, 1e-4f);
    ExpectNear(dealer.nextHolder->GetNode().Position(),
               dealer.WorldPointOf(dealer.singleBombBtn->GetNode()), "at the bomb button");
}

}  // namespace
