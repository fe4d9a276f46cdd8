/*
 * Runs the home screen's sequences: pieces flying into the next locked picture, the zoom into a
 * picture, and the flourish after a first completion. OnEnter leads to showAnim, which picks the
 * page to scroll to or starts the piece flight. A zoom goes from OnJigsawShow through a fetch to
 * openPicture. showedItem marks the page lifted out of the gallery until resetShowItem hands it
 * back. Two canvas group flags, interactable and blocksRaycasts, gate input, and the sequences
 * switch them off and on around their waits.
 */
#include "jigsaw/content/MainMenu.h"

#include <algorithm>
#include <vector>

#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/GalleryScroll.h"
#include "jigsaw/content/JigsawViewData.h"
#include "jigsaw/content/PictureItem.h"
#include "jigsaw/play/JigsawCanvas.h"
#include "jigsaw/play/JigsawStatus.h"
#include "ui/UIManager.h"

namespace ZEPT {

namespace {

// Where a page's picture rests on the page, and the points the flourish passes.
constexpr engine::Vec2 kPictureAt{0, 180};
constexpr engine::Vec2 kFlourishFrom{0, 30};
constexpr engine::Vec2 kFlourishOver{0, 190};

engine::RectTransform* RectOf(engine::Node* node) {
    return node ? node->GetComponent<engine::RectTransform>() : nullptr;
}

// The anchored position that puts `node` at world point `world` (x and y).
engine::Vec2 AnchoredFor(engine::Node& node, engine::Vec3 world) {
    engine::RectTransform* rect = RectOf(&node);
    engine::Node* parent = node.Parent();
    if (!rect || !parent) return {};
    engine::Vec3 here = node.LocalPosition();
    // The shift is measured in the parent's space and added to the anchored position, so anchors
    // and pivot need no handling. With a local position of (10, 20), a target of (0, 50) and an
    // anchored position of (5, 5), the result is (-5, 35). The node's own z is used, so depth
    // plays no part.
    engine::Vec3 there = parent->InverseTransformPoint({world.x, world.y, node.Position().z});
    return rect->AnchoredPosition() + (there - here).xy();
}

}  // namespace

void MainMenu::Init() {
    UIBase::Init();
    engine::World& world = GetWorld();
    if (galleryScroll) {
        galleryScroll->Init();
        galleryScroll->SetShowEvent(
            [this](PictureItem* item, float delay) { OnJigsawShow(item, delay); });
    }
    showedItem = nullptr;
    if (picAnimTrans) picAnimTrans->SetActive(false);
    JigsawManager::FreshPieceLockStatus(world);
    // Tested after the lock refresh, which can raise the index. An index above 0 means a picture
    // is already unlocked, so the hand hint has done its work.
    if (JigsawManager::GetCurrentPieceLockIndex(world) > 0 &&
        ApplicationModel::NeedTutorialDiceHand())
        finishDiceHand();
}

void MainMenu::OnEnter() {
    UIBase::OnEnter();
    if (playhandGo) playhandGo->SetActive(ApplicationModel::NeedTutorialDiceHand());
    showAnim();
    if (pictureOnEnter < 0) return;
    const int index = pictureOnEnter;
    // Cleared before playing, so a later OnEnter does not open the picture again.
    pictureOnEnter = -1;
    PlayPicture(index);
}

void MainMenu::showAnim() {
    engine::World& world = GetWorld();
    if (picAnimTrans) picAnimTrans->SetActive(false);
    if (!galleryScroll) return;
    const int count = JigsawManager::GetJigsawCount(world);
    if (JigsawManager::NeedGamePieceMerge(world)) {
        const int target = JigsawManager::GetCurrentPieceLockIndex(world);
        // An index equal to the count means no locked page is left for pieces to fly to; the stock
        // is then moved without animation.
        if (target < count) {
            galleryScroll->FreshAt(target);
            engine::StartSequence(*this, pieceFlyAnim(target));
            // Skips the two setters at the end, because pieceFlyAnim switches input back on
            // itself.
            return;
        }
        JigsawManager::MergeGamePieceToHome(world);
        // As after an animated transfer: a covering stock pays for the next picture now, which
        // a longer catalogue will show unlocked (a page reading "16/15" would still be locked).
        JigsawManager::FreshPieceLockStatus(world);
        galleryScroll->FreshAt(count - 1);
    } else {
        // Prefers an unfinished picture, then the locked page, then the last page. With 20
        // pictures all unlocked and complete, lock is 20 and page 19 is shown.
        int index = JigsawManager::GetNextNoCompleteJigsawIndex(world, -1);
        if (index < 0) {
            const int lock = JigsawManager::GetCurrentPieceLockIndex(world);
            index = lock < count ? lock : count - 1;
        }
        galleryScroll->FreshAt(index);
    }
    setInteractable(true);
    setTouchable(true);
}

engine::Sequence MainMenu::pieceFlyAnim(int centerIndex) {
    engine::World& world = GetWorld();
    auto& tweens = world.Get<engine::Tweens>();
    setInteractable(false);
    co_await engine::Wait(0.2f);
    PictureItem* item = galleryScroll->GetPictureItem(centerIndex);
    // Leaves before the transfer, so the pieces stay counted in the dice game.
    if (!item) {
        setInteractable(true);
        co_return;
    }
    // Read before the merge, which changes the home stock; the flight counts up from this old
    // value.
    const int current = JigsawManager::GetHomePieceCount(world);
    JigsawManager::MergeGamePieceToHome(world);
    const int need = JigsawManager::GetPieceUnlockNeed(world, centerIndex);
    // Pieces beyond the price do not fly. With 2 in stock, 6 brought in and a price of 5, this is
    // min(8, 5) - 2 = 3.
    const int add = std::min(JigsawManager::GetHomePieceCount(world), need) - current;
    if (add > 0) {
        // No wait separates the transfer from this unlock, so an animation cut short loses just
        // the visuals, not the counters.
        JigsawManager::FreshPieceLockStatus(world);
        galleryScroll->FreshItems();
        if (ApplicationModel::NeedTutorialDiceHand()) finishDiceHand();

        // Held weakly because the nodes may be destroyed while the sequence waits.
        std::vector<engine::Weak<engine::Node>> copies;
        for (int i = 0; i < add && makePieceImage; ++i) {
            engine::Node& copy = makePieceImage(GetNode());
            copy.SetLocalScale({0.5f, 0.5f, 1});
            if (auto* rect = RectOf(&copy)) rect->SetAnchoredPosition({0, -300});
            copies.emplace_back(&copy);
        }
        for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
            engine::Node* copy = it->Get();
            if (!copy) continue;
            tweens.LocalMoveY(*copy, copy->LocalPosition().y - 100, 0.3f)
                .SetEase(engine::Ease::OutCirc);
            tweens.Scale(*copy, 1.2f, 0.3f);
        }
        // Lets the 0.3 second drop and growth finish before the flight tweens take over the same
        // nodes.
        co_await engine::Wait(0.4f);

        engine::Node* bar = item->GetPieceFlyTrans();
        engine::Weak<PictureItem> page(item);
        for (int k = 0; k < static_cast<int>(copies.size()); ++k) {
            // Walks the copies backwards, so the last one made leaves first, and each next one
            // starts 0.1 seconds later.
            engine::Node* copy = copies[copies.size() - 1 - static_cast<size_t>(k)].Get();
            if (!copy || !bar) continue;
            const float delay = static_cast<float>(k) * 0.1f;
            tweens.Scale(*copy, 0.5f, 0.5f).SetDelay(delay);
            engine::Weak<engine::Node> flying(copy), target(bar);
            tweens.Move(*copy, bar->Position(), 0.5f)
                .SetDelay(delay)
                .SetEase(engine::Ease::OutQuad)
                .OnComplete([this, flying, target, page, k, current, need] {
                    // Each landing shows one more piece: from a stock of 2, k = 0, 1, 2 shows 3, 4
                    // and 5.
                    if (PictureItem* p = page.Get()) p->ChangeValue(current + k + 1, need, 0.1f);
                    if (engine::Node* n = flying.Get()) n->Destroy();
                    if (engine::Node* b = target.Get()) {
                        auto& t = GetWorld().Get<engine::Tweens>();
                        // Landings come 0.1 seconds apart but a pulse lasts 0.13, so the previous
                        // pulse is stopped and the scale reset before a new one starts.
                        t.Kill(*b);
                        b->SetLocalScale({1, 1, 1});
                        engine::Weak<engine::Node> again(b);
                        t.Scale(*b, 1.03f, 0.08f).OnComplete([again] {
                            if (engine::Node* n = again.Get())
                                n->GetWorld().Get<engine::Tweens>().Scale(*n, 1, 0.05f);
                        });
                    }
                    if (GameManager* game = GameManager::Instance(GetWorld()))
                        game->PlayAudioJigsawPieceHomeCollect();
                });
        }
        // Outlasts the final landing and its pulse. For 3 pieces the last lands at 0.7 seconds,
        // its pulse ends at 0.83, and this waits 0.95.
        co_await engine::Wait(static_cast<float>(add) * 0.1f + 0.5f + 0.15f);
        if (bar) {
            tweens.Kill(*bar);
            bar->SetLocalScale({1, 1, 1});
        }
        galleryScroll->FreshAt(centerIndex);
    }
    co_await engine::NextFrame();
    setInteractable(true);
    setTouchable(true);
}

void MainMenu::liftItem(PictureItem* item) {
    if (!picAnimTrans || !item) return;
    picAnimTrans->SetActive(true);
    engine::Node* holder = picAnimTrans->GetChild(0);
    if (!holder) return;
    if (auto* group = holder->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
    engine::Node& page = item->GetNode();
    // Taken before the reparenting, which keeps local values and so moves the page on screen; the
    // anchored position is then recomputed from this point.
    const engine::Vec3 at = page.Position();
    page.SetParent(holder, false);
    if (auto* rect = item->RectTrans()) {
        rect->Apply();
        rect->SetAnchoredPosition(AnchoredFor(page, at));
    }
}

void MainMenu::OnJigsawShow(PictureItem* item, float delay) {
    engine::Log::Info("OnJigsawShow Start");
    if (!item || !item->PhotoTrans()) return;
    engine::World& world = GetWorld();
    auto& tweens = world.Get<engine::Tweens>();
    showedItem = item;
    setInteractable(false);
    liftItem(item);
    engine::Node& photo = *item->PhotoTrans();
    // Scale tweens run on the node and position tweens on its rect, so both are stopped before new
    // ones start.
    tweens.Kill(photo);
    if (auto* rect = RectOf(&photo)) tweens.Kill(*rect);
    // With no delay, the photo shrinks until 0.15 seconds, then grows and moves to the centre
    // until 0.5. The fetch starts at 0.3, while the growth is still running.
    tweens.Scale(photo, 0.8f, 0.15f).SetDelay(delay);
    if (engine::Image* overlay = overlayImage())
        tweens.Fade(*overlay, 0.5f, 0.35f).SetDelay(delay + 0.15f);
    item->Fade(0.5f, 0.35f, delay + 0.15f);
    // The picture grows from the centre of the screen.
    if (engine::RectTransform* rect = RectOf(&photo)) {
        engine::Vec3 centre = GetNode().Position();
        tweens.AnchorPos(*rect, AnchoredFor(photo, centre), 0.35f).SetDelay(delay + 0.15f);
    }
    tweens.Scale(photo, 3, 0.35f).SetDelay(delay + 0.15f);
    const int index = item->CurrentIndex();
    // The values are passed as parameters because a coroutine copies those into its frame.
    // Captures would belong to this temporary lambda and be gone after the first wait.
    engine::StartSequence(*this, [](MainMenu* self, float wait, int index) -> engine::Sequence {
        co_await engine::Wait(wait);
        // The cache keeps the decoded picture only while something holds it: fetched again,
        // it answers at once or after a decode.
        engine::Weak<MainMenu> menu(self);
        JigsawManager::FetchViewData(self->GetWorld(), index,
                                     [menu, index](std::shared_ptr<const JigsawViewData>) {
                                         // The fetched result is not examined here; openPicture
                                         // learns from IsGameStart whether the open was refused.
                                         if (MainMenu* m = menu.Get()) m->openPicture(index);
                                     });
    }(this, delay + 0.3f, index));
}

void MainMenu::openPicture(int index) {
    engine::World& world = GetWorld();
    JigsawManager::GameOpen(world, index);
    // A refused open (the picture did not load) leaves the menu as it was.
    if (!JigsawManager::IsGameStart(world)) {
        resetShowItem();
        setInteractable(true);
    }
}

void MainMenu::resetShowItem() {
    PictureItem* item = showedItem;
    // Cleared at once, and the backdrop is hidden even when no page was lifted, so this can be
    // called at any time.
    showedItem = nullptr;
    if (picAnimTrans) picAnimTrans->SetActive(false);
    if (engine::Image* overlay = overlayImage()) {
        // A fade still running would overwrite the alpha set below.
        GetWorld().Get<engine::Tweens>().Kill(*overlay);
        overlay->color.a = 0;
    }
    if (!item) return;
    auto& tweens = GetWorld().Get<engine::Tweens>();
    if (engine::Node* photo = item->PhotoTrans()) {
        tweens.Kill(*photo);
        photo->SetLocalScale({1, 1, 1});
        if (auto* rect = RectOf(photo)) {
            tweens.Kill(*rect);
            rect->SetAnchoredPosition(kPictureAt);
        }
    }
    item->ResetFade();
    if (galleryScroll) galleryScroll->ReTurnPic(item);
}

void MainMenu::OnjigsawOpen(const std::string&, int) {
    // Input stays off while the picture is open; OnjigsawClose brings it back.
    setInteractable(false);
    setTouchable(false);
    resetShowItem();
    GetNode().SetActive(false);
}

void MainMenu::OnjigsawClose(const std::string& status, int index) {
    GetNode().SetActive(true);
    if (galleryScroll) galleryScroll->FreshAt(index);
    // A first completion keeps presses off until its flourish ends; other closings allow them at
    // once.
    if (status == CloseStatus::FirstCompleteToHome)
        engine::StartSequence(*this, firstCompleteAnim(index));
    else
        setInteractable(true);
    setTouchable(true);
}

engine::Sequence MainMenu::firstCompleteAnim(int index) {
    auto& tweens = GetWorld().Get<engine::Tweens>();
    setInteractable(false);
    PictureItem* item = galleryScroll ? galleryScroll->GetPictureItem(index) : nullptr;
    engine::Node* photo = item ? item->PhotoTrans() : nullptr;
    engine::RectTransform* photoRect = RectOf(photo);
    if (!photoRect) {
        setInteractable(true);
        co_return;
    }
    showedItem = item;
    liftItem(item);
    if (auto* rect = item->RectTrans()) rect->SetAnchoredPosition({0, rect->AnchoredPosition().y});
    tweens.Kill(*photo);
    tweens.Kill(*photoRect);
    // Starts at the scale where the opening zoom ended, so the picture seems to shrink back onto
    // its page.
    photo->SetLocalScale({3, 3, 1});
    photoRect->SetAnchoredPosition(kFlourishFrom);
    if (engine::Image* overlay = overlayImage()) {
        overlay->color.a = 1;
        tweens.Fade(*overlay, 1, 0.2f);
    }
    item->Fade(1, 0.2f, 0);
    co_await engine::WaitEnd(tweens.Scale(*photo, 1.08f, 0.35f).SetEase(engine::Ease::OutQuad));
    // The move rises to y 190 by 0.33 seconds, 10 past the resting place, then settles at 180 by
    // 0.5. The scale dip below runs from 0.3 to 0.5, so both end together.
    tweens.AnchorPos(*photoRect, kFlourishOver, 0.2f)
        .SetDelay(0.13f)
        .SetEase(engine::Ease::OutQuad);
    tweens.AnchorPos(*photoRect, kPictureAt, 0.17f).SetDelay(0.33f);
    co_await engine::WaitEnd(
        tweens.Scale(*photo, 0.985f, 0.2f).SetDelay(0.3f).SetEase(engine::Ease::InSine));
    // The backdrop clears as the picture comes to rest.
    if (engine::Image* overlay = overlayImage()) tweens.Fade(*overlay, 0, 0.1f);
    co_await engine::WaitEnd(tweens.Scale(*photo, 1, 0.1f));
    // Sets the same scale and position the tweens ended on, so the page returns without a jump.
    resetShowItem();
    setInteractable(true);
}

void MainMenu::FreshJigsawChapters() {
    engine::Log::Info("MainMenu: catalogue refreshed");
    if (galleryScroll) galleryScroll->Refresh();
}

void MainMenu::OnGameStartBtnClick() {
    engine::World& world = GetWorld();
    // The transition screen takes every touch until it has faded out, so a second press during
    // the fade cannot reach this button and start a second game.
    JigsawManager::ChangeAnim(world, [&world] {
        GameManager* game = GameManager::Instance(world);
        if (!game) {
            engine::Log::Warning("MainMenu: no dice game controller");
            return;
        }
        if (ApplicationModel::ShouldTutorial())
            game->TutorialStart();
        else
            game->GameStart();
    });
}

void MainMenu::PlayPicture(int index) {
    engine::World& world = GetWorld();
    if (galleryScroll) galleryScroll->FreshAt(index);
    engine::Weak<MainMenu> self(this);
    JigsawManager::FetchViewData(
        world, index, [self, &world, index](std::shared_ptr<const JigsawViewData> view) {
            if (!view || !view->sprite) {
                engine::Log::Warning("MainMenu: picture " + std::to_string(index) +
                                     " could not be loaded");
                if (auto* manager = UIManager::Instance(world))
                    manager->ShowPopUp(UIType::NetIssuePopUp);
                return;
            }
            MainMenu* menu = self.Get();
            PictureItem* item =
                menu && menu->galleryScroll ? menu->galleryScroll->GetPictureItem(index) : nullptr;
            // With no menu or no page for this index, the game opens directly without a zoom.
            if (item)
                menu->OnJigsawShow(item, 0);
            else
                JigsawManager::GameOpen(world, index);
        });
}

void MainMenu::OnSettingBtnClick() {
    if (auto* manager = UIManager::Instance(GetWorld())) manager->ShowSettingPopUp();
}

void MainMenu::OnBackKey() {
    if (!JigsawManager::IsGameStart(GetWorld())) return;
    if (JigsawManager* jigsaw = JigsawManager::Instance(GetWorld()))
        if (JigsawCanvas* canvas = jigsaw->Canvas()) canvas->OnBackKey();
}

bool MainMenu::IsInteractable() const {
    // Both flags must be on; without a canvas group the answer is false and the setters below do
    // nothing.
    return _canvasGroup && _canvasGroup->interactable && _canvasGroup->blocksRaycasts;
}

void MainMenu::setInteractable(bool interactable) {
    if (_canvasGroup) _canvasGroup->interactable = interactable;
}

void MainMenu::setTouchable(bool touchable) {
    if (_canvasGroup) _canvasGroup->blocksRaycasts = touchable;
}

void MainMenu::finishDiceHand() {
    ApplicationModel::TutorialDiceHandFinish();
    if (playhandGo) playhandGo->SetActive(false);
}

engine::Image* MainMenu::overlayImage() const {
    return picAnimTrans ? picAnimTrans->GetComponent<engine::Image>() : nullptr;
}

}  // namespace ZEPT
