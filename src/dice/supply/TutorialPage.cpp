/*
 * Shows and hides the parts of the teaching overlay and runs one looping hand animation over it.
 * ShowStep and ShowDiamondStep light cells and set showStep and aimPos, then restart the hand; the
 * sequence reads showStep once as it starts to choose between tapping and dragging, so the values
 * must be set before the restart. HandIdleCheck counts time in dispearTime and brings a closed
 * hand back while the dimming shows. SetDiamondPointGroup has to find three cells before steps 0
 * to 2 of the diamond hint can show. Hide is the shared way out of the lesson, the diamond hint
 * and the piggy-bank hint.
 */
#include "dice/supply/TutorialPage.h"

#include <algorithm>

#include "core/CubeMaskGroup.h"
#include "core/UiWorldPoint.h"
#include "dice/board/CheckPoint.h"
#include "dice/board/CheckerBoardManager.h"
#include "dice/board/DiceTypes.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/InGame.h"

using engine::Vec2;
using engine::Vec3;

namespace {

struct CellIndex {
    int x, y;
};

// The cells each step of the first game lights, the ones the dice go to.
std::vector<CellIndex> StepCells(int step) {
    switch (step) {
        case 0:
            return {{2, 2}};
        case 1:
            return {{1, 1}, {2, 1}};
        case 3:
            return {{3, 1}, {3, 2}};
        case 5:
            return {{2, 1}, {2, 2}};
        // Steps 2 and 4 show a tap at the holder and step 6 ends the lesson, so they light no
        // cells.
        default:
            return {};
    }
}

// A null cell counts as holding none, and the number is looked at only when the cell's status says
// it has a die.
bool HoldsDiamond(const CheckPoint* cell) {
    return cell && cell->Status() == CheckPointStatus::Dice &&
           cell->DiceNum() == static_cast<int>(DiceType::Diamond);
}

// Compares addresses, so both cells must be the board's own objects, and looks only in the list of
// `a`.
bool IsNeighbour(const CheckPoint& a, const CheckPoint& b) {
    return std::find(a.RangeLst.begin(), a.RangeLst.end(), &b) != a.RangeLst.end();
}

// The first free neighbour of `cell` in neighbour order that `accept` takes.
template <class F>
CheckPoint* FirstFreeNeighbour(const CheckPoint& cell, F accept) {
    // `accept` is asked about free cells only, so callers need not test the status again.
    for (CheckPoint* n : cell.RangeLst)
        if (n->Status() == CheckPointStatus::None && accept(*n)) return n;
    return nullptr;
}

// A null node or one without a RectTransform is left alone, so callers can pass optional scene
// references unchecked.
void Place(engine::Node* node, Vec2 position) {
    if (!node) return;
    if (auto* rect = node->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(position);
}

}  // namespace

Vec2 TutorialPage::OverlayPosition(Vec3 world) const {
    // Without a camera or canvas there is nothing to project with, and the overlay's centre stands
    // in.
    if (!mainCamera || !canvasTrans) return {0, 0};
    return CanvasPoint(*mainCamera, *canvasTrans, world);
}

Vec2 TutorialPage::cellPosition(const CheckPoint& cell) const {
    return OverlayPosition(cell.Pos());
}

bool TutorialPage::Shown() const {
    return bgGo && bgGo->ActiveInHierarchy();
}

bool TutorialPage::HandShown() const {
    return handTrans && handTrans->ActiveInHierarchy();
}

Vec2 TutorialPage::HandPosition() const {
    const auto* rect = handTrans ? handTrans->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->AnchoredPosition() : Vec2{0, 0};
}

// ---- the first game's steps

void TutorialPage::ShowStep(int step) {
    // Set before the hand restarts below, because handSequence picks tap or drag from it.
    showStep = step;
    if (bgGo) bgGo->SetActive(true);
    CheckerBoardManager* board = CheckerBoardManager::Instance(GetWorld());
    switch (showStep) {
        case 0:
        case 1:
        case 3:
        case 5: {
            std::vector<CheckPoint*> cells;
            // Cells the board does not return are left out, so the list may be shorter than the
            // step's own or empty.
            for (CellIndex c : StepCells(showStep))
                if (CheckPoint* cell = board ? board->GetCheckPointByIndex(c.x, c.y) : nullptr)
                    cells.push_back(cell);
            highlight(cells);
            // The hand aims at the middle of the cells: two cells at x 100 and 200 give 150. With
            // no cells the former aim stays, which also avoids a division by zero.
            Vec2 sum{0, 0};
            for (const CheckPoint* cell : cells) sum += cellPosition(*cell);
            if (!cells.empty())
                aimPos = {sum.x / static_cast<float>(cells.size()),
                          sum.y / static_cast<float>(cells.size())};
            restartHand();
            break;
        }
        case 2:
        case 4:
            hideHighlights();
            // A tap goes to the holder and back and does not read the aim.
            aimPos = {0, 0};
            restartHand();
            break;
        case 6:
            CloseHandIdle();
            Hide();
            break;
        default:
            break;
    }
    if (showStep == 0 || showStep == 1) {
        showHint(0);
    } else if (showStep == 2) {
        showHint(1);
        // restartHand has just refreshed showBoardPos, which the tap hint is placed at; called
        // earlier, it would use the former position.
        showTapHint();
    } else {
        hideHint();
        if (showStep == 4)
            showTapHint();
        else if (tapImage)
            tapImage->SetActive(false);
    }
    // Lets the idle check count from zero. After step 6 the hand still stays away, since the check
    // also needs the dimming to show.
    dispearTime = 0;
}

void TutorialPage::highlight(const std::vector<CheckPoint*>& cells) {
    if (!cubeMaskGroup) return;
    std::vector<Vec2> positions;
    // The positions are worked out once, here; a camera that moves later needs a new call.
    for (const CheckPoint* cell : cells) positions.push_back(cellPosition(*cell));
    cubeMaskGroup->Show(positions);
}

void TutorialPage::hideHighlights() {
    if (cubeMaskGroup) cubeMaskGroup->Hide();
}

void TutorialPage::showHint(int picture) {
    // Without the picture the whole card is skipped, words included. An index past the end of a
    // list keeps the former picture or words; it must not be negative.
    if (!stepTutorialImage) return;
    if (picture < static_cast<int>(stepSprites.size()))
        stepTutorialImage->sprite = stepSprites[picture];
    if (stepTutorialText && picture < static_cast<int>(stepTexts.size()))
        stepTutorialText->text = stepTexts[picture];
    stepTutorialImage->GetNode().SetActive(true);
}

void TutorialPage::hideHint() {
    if (stepTutorialImage) stepTutorialImage->GetNode().SetActive(false);
}

void TutorialPage::showTapHint() {
    if (!tapImage) return;
    auto& tweens = GetWorld().Get<engine::Tweens>();
    Place(tapImage, showBoardPos);
    // The pulse loops until it is killed, so an earlier one must go before the scale and colour
    // are reset, or two would drive the same values.
    tweens.Kill(*tapImage);
    auto* image = tapImage->GetComponent<engine::Image>();
    if (image) {
        tweens.Kill(*image);
        image->color = {1, 1, 1, 0.9f};
    }
    tapImage->SetLocalScale({95, 95, 1});
    tapImage->SetActive(true);
    // Swelling and fading both take 0.425 s each way, so they stay in step and a full beat lasts
    // 0.85 s.
    tweens.Scale(*tapImage, Vec3{110, 110, 1}, 0.425f)
        .SetEase(engine::Ease::OutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    if (image) tweens.Fade(*image, 0.6f, 0.425f).SetLoops(-1, engine::LoopType::Yoyo);
}

// ---- the hand

void TutorialPage::setHand(Vec2 position) {
    Place(handTrans, position);
}

void TutorialPage::stopHand() {
    // The sequence waits on the hand's tweens, so it is stopped before they are killed and cannot
    // go on to start the next one.
    handIdleCoro.Stop();
    handIdleCoro = {};
    if (!handTrans) return;
    auto& tweens = GetWorld().Get<engine::Tweens>();
    // Scale, position and fade run on three different targets: the node, its RectTransform and the
    // picture's Image. Each needs its own kill.
    tweens.Kill(*handTrans);
    if (auto* rect = handTrans->GetComponent<engine::RectTransform>()) tweens.Kill(*rect);
    if (engine::Node* picture = handTrans->GetChild(0))
        if (auto* image = picture->GetComponent<engine::Image>()) tweens.Kill(*image);
}

void TutorialPage::restartHand() {
    stopHand();
    // Refreshed even when no hand can start below, because the tap hint uses it too.
    if (showBoardTrans) showBoardPos = OverlayPosition(showBoardTrans->Position());
    // The sequence runs on the overlay; a hidden overlay starts it when the idle check asks.
    if (!handTrans || handTrans->ChildCount() < 2 || !GetNode().ActiveInHierarchy()) return;
    // tapOnce and dragOnce dereference both components without a check, so the sequence must not
    // start when one is absent.
    if (!handTrans->GetComponent<engine::RectTransform>() ||
        !handTrans->GetChild(0)->GetComponent<engine::Image>())
        return;
    handIdleCoro = engine::StartSequence(*this, handSequence());
}

void TutorialPage::CloseHandIdle() {
    stopHand();
    if (handTrans) handTrans->SetActive(false);
}

void TutorialPage::HandIdleCheck(float deltaTime) {
    // The hand belongs to a shown overlay: not under the diamond popup before its hint shows.
    if (handIdleCoro.IsRunning() || dispearTime == -1 || !Shown()) return;
    // Time counts only while the overlay shows and no hand runs. Calls of 0.2 s each reach 0.6 on
    // the third, which is past 0.5 and restarts the hand.
    dispearTime += deltaTime;
    if (dispearTime > 0.5f) {
        // Reset before the restart, so if the hand cannot start, the next try comes another half
        // second later.
        dispearTime = 0;
        restartHand();
    }
}

engine::Sequence TutorialPage::handSequence() {
    if (diceHolderCircleEff) {
        Place(diceHolderCircleEff, showBoardPos);
        diceHolderCircleEff->SetActive(true);
    }
    engine::Node* picture = handTrans->GetChild(0);
    engine::Node* press = handTrans->GetChild(1);
    // The picture starts fully transparent, so activating the hand shows nothing until a round
    // fades it in.
    if (auto* image = picture ? picture->GetComponent<engine::Image>() : nullptr)
        image->color = {1, 1, 1, 0};
    // Rounds begin and end down and to the right of the holder: a holder at (0, -600) gives (120,
    // -780).
    startPos = showBoardPos + Vec2{120, -180};
    setHand(startPos);
    handTrans->SetLocalScale({1, 1, 1});
    co_await engine::Wait(0.2f);
    handTrans->SetActive(true);
    if (press) press->SetActive(false);
    // Decided once per run, so a change of showStep takes effect only after restartHand.
    const bool tap = showStep == 2 || showStep == 4;
    // Each round starts a pause after the last one began.
    const double pause = tap ? 2.55 : 2.8;
    const engine::Time& time = GetWorld().GetTime();
    // `time` is a reference, so each read gives the current clock. The loop ends once the hand is
    // deactivated.
    while (handTrans->ActiveSelf()) {
        const double began = time.time;
        if (tap)
            co_await tapOnce();
        else
            co_await dragOnce();
        // A tap's waits add up to 2.3 s, leaving about 0.25 s of the 2.55. A drag's add up to 2.8
        // s, its whole round, so frame rounding can push the rest below zero and it is held at 0.
        co_await engine::Wait(static_cast<float>(std::max(0.0, pause - (time.time - began))));
    }
}

engine::Sequence TutorialPage::tapOnce() {
    auto& tweens = GetWorld().Get<engine::Tweens>();
    auto& rect = *handTrans->GetComponent<engine::RectTransform>();
    auto& image = *handTrans->GetChild(0)->GetComponent<engine::Image>();
    engine::Node* press = handTrans->GetChild(1);
    co_await engine::WaitEnd(tweens.Fade(image, 1, 0.25f));
    co_await engine::WaitEnd(
        tweens.AnchorPos(rect, showBoardPos + Vec2{20, 0}, 0.4f).SetEase(engine::Ease::OutCirc));
    if (press) press->SetActive(true);
    co_await engine::Wait(0.3f);
    co_await engine::WaitEnd(tweens.Scale(*handTrans, 0.8f, 0.2f).SetEase(engine::Ease::OutSine));
    co_await engine::WaitEnd(tweens.Scale(*handTrans, 1.0f, 0.2f).SetEase(engine::Ease::InSine));
    if (press) press->SetActive(false);
    // Not awaited, so it overlaps the way back: the fade ends after 0.9 s and the move after 0.95
    // s. The round thus ends transparent at startPos, ready for the next.
    tweens.Fade(image, 0, 0.3f).SetDelay(0.6f);
    co_await engine::WaitEnd(tweens.AnchorPos(rect, startPos, 0.6f).SetDelay(0.35f));
}

engine::Sequence TutorialPage::dragOnce() {
    auto& tweens = GetWorld().Get<engine::Tweens>();
    auto& rect = *handTrans->GetComponent<engine::RectTransform>();
    auto& image = *handTrans->GetChild(0)->GetComponent<engine::Image>();
    engine::Node* press = handTrans->GetChild(1);
    co_await engine::WaitEnd(tweens.Fade(image, 1, 0.3f));
    co_await engine::WaitEnd(tweens.AnchorPos(rect, showBoardPos, 0.5f));
    if (press) press->SetActive(true);
    co_await engine::WaitEnd(tweens.Scale(*handTrans, 0.8f, 0.2f));
    // Neither this nor the fade is awaited; their delays count alongside the 1 s drag. The hand
    // grows back from 0.9 to 1.1 s, as if letting go at the aim, and fades from 1.0 to 1.3 s while
    // the return starts at 1.2 s.
    tweens.Scale(*handTrans, 1.0f, 0.2f).SetDelay(0.9f);
    tweens.Fade(image, 0, 0.3f).SetDelay(1.0f);
    co_await engine::WaitEnd(tweens.AnchorPos(rect, aimPos, 1.0f));
    if (press) press->SetActive(false);
    co_await engine::WaitEnd(tweens.AnchorPos(rect, startPos, 0.6f).SetDelay(0.2f));
}

void TutorialPage::Hide() {
    // A hidden overlay leaves no hand behind.
    CloseHandIdle();
    if (bgGo) bgGo->SetActive(false);
    hideHighlights();
    if (circleImage) circleImage->SetActive(false);
    if (pigBtn) pigBtn->SetActive(false);
    if (diceHolderCircleEff) diceHolderCircleEff->SetActive(false);
    hideHint();
    // The pulse has no end of its own, so its tweens are killed as well as the node hidden.
    if (tapImage) {
        auto& tweens = GetWorld().Get<engine::Tweens>();
        tweens.Kill(*tapImage);
        if (auto* image = tapImage->GetComponent<engine::Image>()) tweens.Kill(*image);
        tapImage->SetActive(false);
    }
    TutorialPigShowed = false;
}

// ---- the diamond hint

void TutorialPage::SetDiamondPointGroup(const std::vector<CheckPoint*>& checkPoints) {
    // Cleared first, so each way out without a fitting group leaves none rather than the one from
    // before.
    diamondCheckPointGroup.reset();
    // An empty list passes this test but matches no size below, so it gives no group; neither do
    // more than three cells.
    if (!std::all_of(checkPoints.begin(), checkPoints.end(), HoldsDiamond)) return;
    const auto any = [](const CheckPoint&) { return true; };
    if (checkPoints.size() == 1) {
        CheckPoint* c = checkPoints[0];
        CheckPoint* first = FirstFreeNeighbour(*c, any);
        if (!first) return;
        // Leaving out `first` is needed because the search always begins at the front of the list
        // and would find it again.
        CheckPoint* second =
            FirstFreeNeighbour(*c, [first](const CheckPoint& n) { return &n != first; });
        // With a single free neighbour the group goes on from it.
        if (!second) second = FirstFreeNeighbour(*first, any);
        // `c` cannot turn up as `second`, even as a neighbour of `first`, because it holds a
        // diamond and is not free.
        if (second) diamondCheckPointGroup = std::vector<CheckPoint*>{c, first, second};
    } else if (checkPoints.size() == 2) {
        CheckPoint* a = checkPoints[0];
        CheckPoint* b = checkPoints[1];
        CheckPoint* third = nullptr;
        if (IsNeighbour(*a, *b)) {
            third = FirstFreeNeighbour(*a, any);
            if (!third) third = FirstFreeNeighbour(*b, any);
        } else {
            // Two diamonds that do not touch need a free cell between them that borders both, or
            // the three would not connect.
            third = FirstFreeNeighbour(*a, [b](const CheckPoint& n) { return IsNeighbour(n, *b); });
        }
        if (third) diamondCheckPointGroup = std::vector<CheckPoint*>{a, b, third};
    } else if (checkPoints.size() == 3) {
        // Three diamonds are taken as given; whether they touch is not tested.
        diamondCheckPointGroup = checkPoints;
    }
}

std::optional<std::vector<CheckPoint*>> TutorialPage::GetDiamondPointGroup() const {
    return diamondCheckPointGroup;
}

void TutorialPage::ShowDiamondStep(int step) {
    // Handled before the group is looked at, so ending the hint needs no group and logs no
    // warning.
    if (step == 3) {
        Hide();
        return;
    }
    if (!diamondCheckPointGroup) {
        engine::Log::Warning("ShowDiamondStep " + std::to_string(step) + " without a group");
        Hide();
        return;
    }
    if (bgGo) bgGo->SetActive(true);
    const std::vector<CheckPoint*>& group = *diamondCheckPointGroup;
    if (step == 0) {
        const auto diamond = std::find_if(group.begin(), group.end(), HoldsDiamond);
        if (diamond != group.end()) highlight({*diamond});
        // This step only lights a diamond; -1 keeps the idle check from bringing in a hand.
        dispearTime = -1;
        return;
    }
    if (step != 1 && step != 2) return;
    // Step 1 of the first game is a drag, so this value makes handSequence drag; 2 would make it
    // tap.
    showStep = 1;
    highlight(group);
    // The status is read now, not when the group was chosen, so once the first free cell is filled
    // the hand aims at the next. With none free the former aim stays.
    const auto free = std::find_if(group.begin(), group.end(), [](const CheckPoint* c) {
        return c->Status() == CheckPointStatus::None;
    });
    if (free != group.end()) aimPos = cellPosition(**free);
    restartHand();
    dispearTime = 0;
}

// ---- the piggy-bank hint

void TutorialPage::CheckPig() {
    const auto& v = ApplicationModel::Get();
    engine::Log::Info(std::string("CheckPig : ") + (v.TutorialPighengheng == 0 ? "True" : "False") +
                      " step " + std::to_string(v.TutorialDiamondStep));
    if (v.TutorialPighengheng != 0 || v.TutorialDiamondStep < 3 || !realPigBtn) return;
    CloseHandIdle();
    // The button's place is turned into a world point because ShowPigCircle takes one and projects
    // it back onto the overlay.
    ShowPigCircle(UiWorldPoint(*realPigBtn, mainCamera, 0));
}

void TutorialPage::ShowPigCircle(Vec3 position) {
    TutorialPigShowed = true;
    const Vec2 at = OverlayPosition(position);
    Place(circleImage, at);
    Place(pigBtn, at);
    if (circleImage) circleImage->SetActive(true);
    if (pigBtn) pigBtn->SetActive(true);
    if (bgGo) bgGo->SetActive(true);
    if (ingame) ingame->Pighengheng();
}

// The piggy-bank hint does not outlive the screen: left up, it would keep the holder from every
// press of a game whose pig is not full. The screen's entry asks for it again.
void TutorialPage::OnDisable() {
    // Only the piggy-bank hint is taken down here; a lesson step or diamond hint keeps its state.
    if (TutorialPigShowed) Hide();
}

void TutorialPage::OnPigCircleClick() {
    // The overlay is down and TutorialPigShowed cleared before the press is passed on, so the
    // handler does not run under the hint.
    Hide();
    if (ingame) ingame->OnPigBtnClick();
}
