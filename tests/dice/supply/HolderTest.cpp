// The dice holder under the player's finger: taps turn a pair, drags mark the cells and land the
// group or send it back, and presses the game must not take are left alone.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "dice/supply/HolderFixture.h"
#include "dice/supply/TutorialPage.h"
#include "engine/app/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/UiKit.h"

namespace {

using engine::Vec3;
using Status = CheckPointStatus;

// Compares x and y only, within a thousandth of a unit; z is left out. The checks don't stop the
// test, so a failure shows both axes.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Helpers for the tests below; the started game, the holder and the pointer come from the fixture.
class HolderTest : public HolderFixture {
  protected:
    // Sorting orders by die index, not by place on screen, so a turn shows up as swapped numbers.
    // The holder must have a group.
    std::vector<int> Orders() {
        std::vector<int> orders;
        for (Dice* d : holder->Group()->DiceGroup()) orders.push_back(d->SortingOrder());
        return orders;
    }
    // A full quarter turn. The release in Tap runs a frame, so the turn is already going when the
    // wait begins. Without the wait a following tap would fall into the turn and be ignored.
    void TurnOnce() {
        Tap();
        StepUntil([&] { return !holder->IsRotating(); }, 1);
    }
    // Finds a node by its path under the active scene's root. ASSERT can't be used in a function
    // that returns a value, so a wrong path is only recorded here and null is returned.
    engine::Node* SceneNode(const char* path) {
        engine::Node* n = host.GetWorld().Get<engine::SceneManager>().ActiveSceneRoot()->Find(path);
        EXPECT_NE(n, nullptr) << path;
        return n;
    }
    // Counts the cells of the 5 by 5 board in this state; each comparison adds 0 or 1.
    int CellsIn(Status status) {
        int n = 0;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) n += At(x, y)->Status() == status;
        return n;
    }
};

TEST_F(HolderTest, TapTurnsAPairAQuarterInItsTimeAndFourTapsBringItBack) {
    Begin();
    Give({1, 2});
    const int turnsRecorded = Model().RotateRecord;

    Tap();  // the turn starts with the release, one frame in
    EXPECT_TRUE(holder->IsRotating());
    Tap();  // during the turn: ignored
    // Three frames of the turn have passed: the release of the first tap and both frames of the
    // second. This stops 0.02 s before the end, and the 0.03 s below crosses it, which pins the
    // duration from both sides.
    host.Advance(DiceHolder::rotateTime - 3 * kFrame - 0.02f);
    EXPECT_TRUE(holder->IsRotating());
    host.Advance(0.03f);
    EXPECT_FALSE(holder->IsRotating());
    EXPECT_EQ(holder->Group()->RotateCount(), 1);
    EXPECT_NEAR(holder->GetNode().LocalRotation(), -90, 1e-3f);
    // The holder's -90 must be undone on each die. The remainder folds whole turns away, so 360 or
    // -360 counts as upright too.
    for (Dice* d : holder->Group()->DiceGroup())
        EXPECT_NEAR(std::remainder(d->GetNode().Rotation(), 360.0f), 0, 1e-3f)
            << "dice stay upright";
    // Die 0 now sits above die 1.
    EXPECT_GT(holder->Group()->DiceGroup()[0]->GetNode().Position().y,
              holder->Group()->DiceGroup()[1]->GetNode().Position().y + 1);
    // One turn recorded for two taps: the ignored one is not counted either.
    EXPECT_EQ(Model().RotateRecord, turnsRecorded + 1);

    // Die 0 goes from the left to the top, the right and then the bottom. After three turns it is
    // the lower die and has order 520 instead of 510.
    TurnOnce();
    TurnOnce();
    EXPECT_EQ(holder->Group()->RotateCount(), 3);
    EXPECT_EQ(Orders(), (std::vector<int>{520, 510})) << "the lower die draws in front";
    TurnOnce();
    // The group's count wraps from 3 to 0, while the model's record goes on to 4.
    EXPECT_EQ(holder->Group()->RotateCount(), 0);
    EXPECT_EQ(Orders(), (std::vector<int>{510, 520}));
    EXPECT_NEAR(std::remainder(holder->GetNode().LocalRotation(), 360.0f), 0, 1e-3f);
    EXPECT_EQ(Model().RotateRecord, turnsRecorded + 4);
}

TEST_F(HolderTest, ASingleNeverTurns) {
    Begin();
    Give({3});
    const int turnsRecorded = Model().RotateRecord;
    Tap();
    EXPECT_FALSE(holder->IsRotating());
    // The tutorial's way of turning must refuse a single just as the tap does.
    holder->TutorialRotate();
    // A pair finishes its turn within this time, so a turn that started late would show up in the
    // checks below.
    host.Advance(0.3f);
    EXPECT_EQ(holder->Group()->RotateCount(), 0);
    EXPECT_EQ(holder->GetNode().LocalRotation(), 0);
    EXPECT_EQ(Model().RotateRecord, turnsRecorded);
}

TEST_F(HolderTest, TutorialRotateTurnsAPairWithoutCountingIt) {
    Begin();
    Give({1, 2});
    const int turnsRecorded = Model().RotateRecord;
    holder->TutorialRotate();
    // Each call logs whether it was accepted, so one True and one False are expected. A second
    // turn would have left the count at 2.
    holder->TutorialRotate();  // during the turn: ignored
    EXPECT_TRUE(host.Logs().Contains("TutorialRotate: True"));
    EXPECT_TRUE(host.Logs().Contains("TutorialRotate: False"));
    host.Advance(0.3f);
    EXPECT_EQ(holder->Group()->RotateCount(), 1);
    EXPECT_EQ(Model().RotateRecord, turnsRecorded);
}

// How the pointer moves after the press: `step` world units up per frame for `frames` frames.
struct DragStart {
    const char* name;
    // Added to the pointer's y each frame, so it sets both the speed and, times the frames, the
    // distance.
    float step;
    int frames;
    // Whether the group has left its place after those frames. The press itself counts as dragging
    // either way.
    bool starts;
};

// Speed or distance alone is enough to start a drag, so the cases cross one limit at a time and
// one case crosses neither.
TEST_F(HolderTest, ADragStartsOnAFlickOrPastHalfAUnitAndTheGroupHangsAboveTheFinger) {
    const DragStart cases[] = {
        {"slow, within 0.5", 0.1f, 4, false},   // 6 units/s, 0.4 from the press
        {"slow, past 0.5", 0.1f, 6, true},      // 6 units/s, 0.6 from the press
        {"flick, within 0.5", 0.25f, 1, true},  // 15 units/s, 0.25 from the press
    };
    Begin();
    for (const DragStart& c : cases) {
        SCOPED_TRACE(c.name);
        Give({3});
        Down(Home());
        Vec3 p = Home();
        for (int i = 0; i < c.frames; ++i) {
            p = p + Vec3{0, c.step, 0};
            Move(p);
        }
        // IsDragging is true from the press, even in the slow case; IsMoving tells whether the
        // group has come loose.
        EXPECT_TRUE(holder->IsDragging());
        EXPECT_EQ(holder->IsMoving(), c.starts);
        // One more move is needed because the holder follows from the frame after the start. In
        // the first case it adds 0.05 sideways, which gives about 0.403 from the press, still
        // under 0.5.
        const Vec3 finger = p + Vec3{0.05f, 0, 0};  // slow enough for the first case to stay put
        Move(finger);
        ExpectNear(holder->GetNode().Position(), c.starts ? finger + DiceHolder::biasPos : Home(),
                   "holder");
        // Whether the release ends a tap or a drag, a single must end up at home unturned. Waiting
        // for CanHold covers the way back.
        Up(finger);
        StepUntil([&] { return holder->CanHold() && !holder->IsRotating(); }, 2);
        ExpectNear(holder->GetNode().Position(), Home(), "back home");
    }
}

// One release: the board before it, the group and its turns, where die 0 goes, and what must come
// of it.
struct DropCase {
    const char* name;
    std::vector<Cell> board;
    std::vector<int> group;
    // Quarter turns made by tapping before the drag. One turn puts the second die below die 0.
    int turns;
    int x, y;                     // die 0 released over this cell's resting spot
    std::optional<Status> hover;  // that cell's mark while the group is held over it
    std::vector<Cell> after;      // the board once settled; empty: unchanged (moved back)
};

TEST_F(HolderTest, ReleaseLandsTheGroupWhereItFitsAndOtherwiseMovesItBack) {
    // A group lands only if each of its dice has a place. Unturned at (4, 2), die 1 would need x =
    // 5, past the last column; turned once it needs (4, 1), which is free. The bomb goes the other
    // way: it lands on a die and is sent back from an empty cell.
    const DropCase cases[] = {
        {"single on a free cell", {}, {3}, 0, 2, 2, Status::Select, {{2, 2, 3}}},
        {"pair with its right die off the board", {}, {1, 2}, 0, 4, 2, Status::None, {}},
        {"turned pair at the right edge",
         {},
         {1, 2},
         1,
         4,
         2,
         Status::Select,
         {{4, 2, 1}, {4, 1, 2}}},
        {"pair whose second cell holds a die", {{3, 2, 5}}, {1, 2}, 0, 2, 2, Status::None, {}},
        {"pair left of the board", {}, {1, 2}, 0, -2, 2, std::nullopt, {}},
        {"bomb over an empty cell", {}, {10}, 0, 2, 2, Status::BombNoneSelect, {}},
        {"bomb over a die",
         {{2, 2, 4}, {0, 0, 1}},
         {10},
         0,
         2,
         2,
         Status::BombDiceSelect,
         {{0, 0, 1}}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(c.board);
        const DiceNumArray before = Numbers();
        const int step = Model().GameStep;
        Give(c.group);
        // Give fills the holder but not the model, so the model's group is set by hand. Landing
        // must clear it and a return must keep it.
        Model().CurrenDiceNumGroup = c.group;
        for (int i = 0; i < c.turns; ++i) TurnOnce();
        const bool lands = !c.after.empty();
        // Off the board the spot is extrapolated from the edge cells' spacing.
        const Vec3 spot = c.x >= 0
                              ? CellSpot(c.x, c.y)
                              : CellSpot(0, c.y) + Vec3{c.x * CheckerBoardManager::DiceStep, 0, 0};

        const Vec3 finger = DragTo(spot);
        ASSERT_TRUE(holder->IsMoving());
        // The case left of the board has no cell whose mark could be read.
        if (c.hover) {
            EXPECT_EQ(At(c.x, c.y)->Status(), *c.hover);
        }
        Up(finger);

        if (lands) {
            // The holder lets go of the group in the frame of the release, before the board has
            // settled.
            EXPECT_EQ(holder->Group(), nullptr);
            EXPECT_TRUE(Model().CurrenDiceNumGroup.empty());
            // Polling the lock at once could end the wait before merging has begun, so some time
            // passes first.
            host.Advance(0.3f);
            StepUntil([&] { return !Board()->MergingLock(); }, 5);
            host.Advance(0.5f);
            DiceNumArray expected{};
            for (const Cell& a : c.after) expected[a.x][a.y] = a.n;
            // The whole board is compared, with 0 for an empty cell, so a die too many fails as
            // well as a missing one.
            EXPECT_EQ(Numbers(), expected);
            // A placed group counts as one game step, pair or single. For the bomb the step is
            // left unchecked.
            if (c.group[0] != 10) {
                EXPECT_EQ(Model().GameStep, step + 1);
            }
        } else {
            EXPECT_FALSE(holder->CanHold()) << "travelling back";
            ASSERT_NE(holder->Group(), nullptr);
            EXPECT_EQ(holder->Group()->DiceGroup().size(), c.group.size());
            // StepUntil gives back the time it took, so the way home must take less than half a
            // second.
            EXPECT_LT(StepUntil([&] { return holder->CanHold(); }, 2), 0.5f);
            ExpectNear(holder->GetNode().Position(), Home(), "back home");
            EXPECT_EQ(Numbers(), before);
            EXPECT_EQ(Model().CurrenDiceNumGroup, c.group);
        }
        for (Status s : {Status::Select, Status::BombDiceSelect, Status::BombNoneSelect})
            EXPECT_EQ(CellsIn(s), 0) << "no mark left behind";
        // Begin starts the next game before it empties the holder, so a group that was sent back
        // is put away here.
        holder->ResetStatus();
    }
}

// The moves below are measured from the same finger point, not from each other, so each one names
// a place relative to die 0 over (2, 2).
TEST_F(HolderTest, MarksFollowTheDraggedGroup) {
    Begin({{1, 1, 4}});
    Give({1, 2});
    const Vec3 finger = DragTo(CellSpot(2, 2));
    EXPECT_EQ(At(2, 2)->Status(), Status::Select);
    EXPECT_EQ(At(3, 2)->Status(), Status::Select);
    // Within the same cell the aim stays; a step to the next cell moves it.
    Move(finger + Vec3{0.3f, 0.3f, 0});
    EXPECT_EQ(At(2, 2)->Status(), Status::Select);
    Move(finger + Vec3{0, -CheckerBoardManager::DiceStep, 0});
    EXPECT_EQ(At(2, 2)->Status(), Status::None);
    EXPECT_EQ(At(2, 1)->Status(), Status::Select);
    EXPECT_EQ(At(3, 1)->Status(), Status::Select);
    // Over the die at (1, 1) nothing is marked.
    Move(finger + Vec3{-CheckerBoardManager::DiceStep, -CheckerBoardManager::DiceStep, 0});
    EXPECT_EQ(CellsIn(Status::Select), 0);
    EXPECT_EQ(At(1, 1)->Status(), Status::Dice);
}

TEST_F(HolderTest, AReleaseMissedWhilePausedEndsTheDragWhenTheGameRunsAgain) {
    Begin();
    Give({3});
    const Vec3 finger = DragTo(CellSpot(2, 2));
    Game()->GamePause();
    // This frame lets the pause take hold before the finger is lifted.
    host.Frames(1);
    Up(finger);
    EXPECT_TRUE(holder->IsDragging()) << "nothing runs while paused";
    Game()->GameResume();
    // The holder finds the finger up once frames count again. It ends the drag as a normal
    // release, so the die lands on the cell it was held over.
    host.Frames(2);
    EXPECT_FALSE(holder->IsDragging());
    host.Advance(1);
    EXPECT_EQ(Numbers()[2][2], 3);
}

// What stands in the way of the press. BlockerName uses the values as indexes, so the order here
// and in its list must stay the same.
enum class Blocker {
    // The control case: the same board, group and press with no obstacle must pick the group up,
    // or the other cases would prove nothing.
    Nothing,
    Merge,
    Button,
    EmptySpace,
    PigHint,
    Paused,
    MovingBack,
    PopUpBackdrop
};

class HolderIgnoresTest : public HolderTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(HolderIgnoresTest, APressItMustNotTakeNeitherDragsNorTurns) {
    // Two 1s stand in a column so that the merge case can complete three with a die at (2, 2). In
    // the other cases they just lie there.
    Begin({{2, 3, 1}, {2, 4, 1}});
    Give({1, 2});
    Vec3 at = Home();
    switch (GetParam()) {
        case Blocker::Nothing:
            break;
        case Blocker::Merge:
            Drop({{2, 2, 1}});
            // The wait stops as soon as the lock is set, so the press below comes in the middle of
            // the merge.
            ASSERT_LT(StepUntil([&] { return Board()->MergingLock(); }, 1), 1);
            break;
        case Blocker::Button: {
            engine::Node* canvas = SceneNode("Canvas");
            ASSERT_NE(canvas, nullptr);
            // The cover fills the canvas and so lies over the holder. The backdrop case builds the
            // same without a button, since a plain image must block the press too.
            engine::Node& cover = game::ui::Fill(*canvas, "Blocker");
            game::ui::AddImage(cover, "");
            cover.AddComponent<engine::Button>();
            break;
        }
        case Blocker::EmptySpace:
            // Three units above the holder, where the press misses it.
            at = Home() + Vec3{0, 3, 0};
            break;
        case Blocker::PigHint:
            Game()->tutorial->TutorialPigShowed = true;
            break;
        case Blocker::Paused:
            Game()->GamePause();
            // Only the game state may keep the press out, not the menu the pause shows.
            SceneNode("Canvas/MainMenu")->SetActive(false);
            break;
        case Blocker::PopUpBackdrop: {
            // A popup open over the game: its backdrop, not a button, lies over the holder.
            engine::Node& backdrop = game::ui::Fill(*SceneNode("Canvas"), "Backdrop");
            game::ui::AddImage(backdrop, "");
            break;
        }
        case Blocker::MovingBack:
            // The press point was taken from the parent, so it stays at home while the holder
            // itself is still on its way there.
            Up(DragTo(CellSpot(4, 0)));  // its right die would be off the board
            ASSERT_FALSE(holder->CanHold());
            break;
    }
    const Vec3 from = holder->GetNode().Position();
    Down(at);
    if (GetParam() == Blocker::Nothing) {
        // The same press unblocked picks the group up.
        EXPECT_TRUE(holder->IsDragging());
        return;
    }
    EXPECT_FALSE(holder->IsDragging());
    // Goes up to 2.4 units, far past the half unit that starts a drag, so a press wrongly taken
    // would move the group.
    for (int i = 1; i <= 6; ++i) Move(at + Vec3{0, 0.4f * i, 0});
    EXPECT_FALSE(holder->IsMoving());
    Up(at + Vec3{0, 2.4f, 0});
    host.Advance(0.3f);
    ASSERT_NE(holder->Group(), nullptr) << "the group was placed";
    EXPECT_EQ(holder->Group()->RotateCount(), 0);
    EXPECT_EQ(At(2, 1)->Status(), Status::None);
    // In the moving-back case the start point was read in mid-travel, so the holder has rightly
    // moved on since.
    if (GetParam() != Blocker::MovingBack)
        ExpectNear(holder->GetNode().Position(), from, "in place");
    if (GetParam() == Blocker::Button) {
        // The press was not just lost: the button on top received the click.
        EXPECT_TRUE(host.Logs().Contains("btn: Blocker"));
    }
}

std::string BlockerName(const ::testing::TestParamInfo<Blocker>& info) {
    // The test framework wants unique names of letters, digits and underscores. A new blocker
    // needs its name at the same index, or the lookup goes wrong or past the end.
    static const char* names[] = {"Nothing", "Merge",  "Button",     "EmptySpace",
                                  "PigHint", "Paused", "MovingBack", "PopUpBackdrop"};
    return names[static_cast<int>(info.param)];
}

// A blocker is tested only if it is listed here; adding it to the enum is not enough.
INSTANTIATE_TEST_SUITE_P(Presses, HolderIgnoresTest,
                         ::testing::Values(Blocker::Nothing, Blocker::Merge, Blocker::Button,
                                           Blocker::EmptySpace, Blocker::PigHint, Blocker::Paused,
                                           Blocker::MovingBack, Blocker::PopUpBackdrop),
                         BlockerName);

struct LessonCase {
    int step;
    // Whether this step is a rotation lesson, in which a press turns the pair and moves the
    // tutorial on by one.
    bool turns;
};

TEST_F(HolderTest, RotationLessonsHoldTheGroupInPlaceAndOneTapTurnsItAndMovesOn) {
    // Step 3 is the counterexample between the two lessons: there a tap neither turns the pair nor
    // changes the step.
    for (const LessonCase c : {LessonCase{2, true}, LessonCase{4, true}, LessonCase{3, false}}) {
        SCOPED_TRACE(c.step);
        Begin();
        Model().TutorialStep_1_0_16 = c.step;
        Give({1, 2});
        auto* page = Game()->tutorial;
        if (c.turns) {
            // Even a long drag stays a tap: the group does not leave the holder.
            Down(Home());
            for (int i = 1; i <= 6; ++i) Move(Home() + Vec3{0, 0.5f * i, 0});
            EXPECT_FALSE(holder->IsMoving());
            ExpectNear(holder->GetNode().Position(), Home(), "in place");
            Up(Home() + Vec3{0, 3, 0});
        } else {
            Tap();
        }
        host.Advance(0.3f);
        ASSERT_NE(holder->Group(), nullptr) << "the group was placed";
        EXPECT_EQ(holder->Group()->RotateCount(), c.turns ? 1 : 0);
        EXPECT_EQ(Model().TutorialStep_1_0_16, c.turns ? c.step + 1 : c.step);
        if (c.turns) {
            // The page must show the step the model has moved to, for example 3 after lesson 2.
            EXPECT_EQ(page->ShowStepValue(), c.step + 1);
        }
        holder->ResetStatus();
    }
}

TEST_F(HolderTest, AGroupHandedOverKeepsItsTurnAndAReplacedGroupGivesItsDiceBack) {
    Begin();
    Give({1, 2});
    TurnOnce();
    // Ownership passes to the caller. The holder is then empty and can't be pressed, and asking
    // again gives null.
    std::unique_ptr<HolderGroup> parked = holder->ReturenHolderGroup();
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(holder->Group(), nullptr);
    EXPECT_FALSE(holder->CanHold());
    EXPECT_EQ(holder->ReturenHolderGroup(), nullptr);

    holder->ResetStatus();
    holder->Init(std::move(parked));
    EXPECT_TRUE(holder->CanHold());
    // The turn travels with the group: a count of 1 must put the holder at -90 again, although it
    // was reset in between.
    EXPECT_EQ(holder->Group()->RotateCount(), 1);
    EXPECT_NEAR(holder->GetNode().LocalRotation(), -90, 1e-3f);
    for (Dice* d : holder->Group()->DiceGroup())
        EXPECT_EQ(d->GetNode().Parent(), &holder->GetNode());

    // A copy of the pointers, because the next Init replaces the group. The dice themselves live
    // on in the pool and can still be asked whether they are active.
    const std::vector<Dice*> old = holder->Group()->DiceGroup();
    std::vector<Dice*> fresh{Game()->GetDice(4, Home(), 0)};
    // Called without a reset, so the old group is still there. Init reports it twice and gives its
    // dice back before taking the new ones.
    holder->Init(HolderType::Single, fresh);
    EXPECT_TRUE(host.Logs().Contains("origin group not destory yet!"));
    EXPECT_TRUE(host.Logs().Contains("origin group not destory yet !!!!"));
    for (Dice* d : old) EXPECT_FALSE(d->GetNode().ActiveSelf()) << "back in the pool";
    EXPECT_EQ(holder->Group()->DiceGroup(), fresh);
    EXPECT_FALSE(holder->IsSingleBomgGroup());

    holder->ResetStatus();
    EXPECT_EQ(holder->Group(), nullptr);
    EXPECT_FALSE(holder->CanHold());
    EXPECT_FALSE(fresh[0]->GetNode().ActiveSelf());
}

TEST_F(HolderTest, OnlyALoneBombDieMakesASingleBombGroup) {
    Begin();
    Give({10});
    EXPECT_TRUE(holder->IsSingleBomgGroup());
    // The same holder must change its answer when the bomb is swapped for an ordinary die.
    Give({3});
    EXPECT_FALSE(holder->IsSingleBomgGroup());
}

}  // namespace
