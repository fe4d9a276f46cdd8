/*
 * Drives one recycled gallery page from a picture index to the controls that fit that picture.
 * Init clears the page, stores the index and runs loadDataStatusAsync, which picks a state from
 * the lock index, the cache and completion, then asks for a preview or the full view data. Answers
 * may come back after the page has moved to another index, so each is matched against currentIndex
 * before it touches the page. The download button starts a fetch whose end runs the state choice
 * again, while Update animates the bar. The skeleton is borrowed from JigsawManager and handed
 * back on reset or destruction.
 */
#include "jigsaw/content/PictureItem.h"

#include <algorithm>

#include "dice/supply/ApplicationModel.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/skeleton/SkeletonPlayer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawViewData.h"
#include "ui/UIManager.h"

namespace ZEPT {

namespace {

constexpr const char* kDownloadingLong = "  downloading...";
constexpr const char* kDownloadingShort = " downloading..";
constexpr float kDownloadTextSwitch = 0.5f;

void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

// The count is not capped here, so 7 of 5 reads "7/5" even though the bar beside it stops at full.
std::string Count(int count, int price) {
    return std::to_string(count) + "/" + std::to_string(price);
}

}  // namespace

engine::RectTransform* PictureItem::RectTrans() const {
    return GetComponent<engine::RectTransform>();
}

// Everything from the previous picture is cleared first, because the page object is reused. With 3
// frames, index 4 takes frame 4 % 3 = 1 and shows the number 5. An index at or past the picture
// count becomes -10, while a negative one is kept as given; both leave the page empty, with the
// index as its node name.
void PictureItem::Init(int index) {
    engine::Log::Info("Pic Item Init at " + std::to_string(index));
    reset();
    currentIndex = index;
    engine::World& world = GetWorld();
    if (index >= 0 && index < JigsawManager::GetJigsawCount(world)) {
        GetNode().SetName(std::to_string(index));
        if (photoBg && !photoBgSprits.empty())
            photoBg->sprite = photoBgSprits[static_cast<size_t>(index) % photoBgSprits.size()];
        if (numText) numText->text = std::to_string(index + 1);
        loadDataStatusAsync();
        setHand();
        return;
    }
    if (index >= 0) currentIndex = -10;
    GetNode().SetName(std::to_string(currentIndex));
}

// Returns the page to Empty without cancelling requests already under way; their answers are
// dropped later by the index check. Held preview and view data must be cleared here, since the
// fetch methods would otherwise answer for the new index with the old picture. Show listeners are
// kept across resets.
void PictureItem::reset() {
    for (engine::Node* n : {downloadGo, progressGo, startBtnGo, showBtnGo, handGo, lockGo})
        Show(n, false);
    if (greyImage) {
        greyImage->sprite = nullptr;
        greyImage->GetNode().SetActive(false);
    }
    Show(photoTrans, false);
    returnSkeleton();
    previewSprite = nullptr;
    viewData = nullptr;
    stopDownloadAnim();
    state = State::Empty;
}

// The order of the tests matters: the lock comes before the cache, and the cache before
// completion. With lock index 3, picture 5 is Locked, 3 is Next, and 2 is Download, Complete or
// Play. A completed picture that is not cached therefore still has to be downloaded. The state is
// set at once, but controls shown inside a fetch callback wait for its answer.
void PictureItem::loadDataStatusAsync() {
    engine::World& world = GetWorld();
    const int index = currentIndex;
    const int lock = JigsawManager::GetCurrentPieceLockIndex(world);
    const bool complete = JigsawManager::IsJigsawComplete(world, index);
    const bool cached = JigsawManager::HasJigsawCache(world, index);
    engine::Log::Info("freshDataStatus at " + std::to_string(index) + " hasCache " +
                      (cached ? "True" : "False") + " lock_index " + std::to_string(lock) +
                      " isComplete " + (complete ? "True" : "False"));
    Show(photoTrans, true);
    const int price = JigsawManager::GetPieceUnlockNeed(world, index);
    if (index > lock) {
        state = State::Locked;
        fetchPreviewSprite([this, price] {
            showProgress(0, price);
            showGrey();
        });
    } else if (index == lock) {
        state = State::Next;
        fetchPreviewSprite([this, price] {
            // The piece count is read when the preview arrives, not when it was requested, so the
            // counter shows the current number.
            showProgress(JigsawManager::GetHomePieceCount(GetWorld()), price);
            showGrey();
        });
    } else if (!cached) {
        state = State::Download;
        fetchPreviewSprite([this] {
            Show(downloadGo, true);
            if (downloadImage) downloadImage->fillAmount = 0;
            showGrey();
        });
        // A download started from a page since recycled: this page shows it moving and hears
        // its end (the cache joins the request under way, so nothing is asked twice).
        if (JigsawManager::IsDownLoading(world, index)) OnDownLoadingBtnClick();
    } else if (complete) {
        state = State::Complete;
        fetchViewData([this] {
            Show(showBtnGo, true);
            setSkeleton();
        });
    } else {
        // The picture is in the cache; it is decoded when the player opens it (a file that no
        // longer loads is refused then, with the network popup). Decoding every picture the
        // gallery scrolls past would cost memory and frames for nothing.
        state = State::Play;
        fetchPreviewSprite([this] { showGrey(); });
        // The button must be visible before setHand runs, because setHand reads its active flag.
        Show(startBtnGo, true);
        setHand();
    }
}

// With 3 pieces of 4 the bar fills to 0.75. A price of zero or less gives an empty bar instead of
// a division by zero.
void PictureItem::showProgress(int count, int price) {
    Show(progressGo, true);
    Show(lockGo, true);
    if (progressImage)
        progressImage->fillAmount =
            price > 0
                ? std::clamp(static_cast<float>(count) / static_cast<float>(price), 0.0f, 1.0f)
                : 0;
    if (progressText) progressText->text = Count(count, price);
}

void PictureItem::showGrey() {
    if (!greyImage || !previewSprite) return;
    greyImage->sprite = previewSprite;
    greyImage->GetNode().SetActive(true);
}

// The callbacks passed in capture the page as a raw pointer. That holds because done runs either
// inside this call or after the weak reference has shown that the page still exists. A missing
// sprite or an answer for another index ends quietly, leaving the preview unset.
void PictureItem::fetchPreviewSprite(std::function<void()> done) {
    const int index = currentIndex;
    if (previewSprite) {
        engine::Log::Info("fetchPreviewSprite with cache " + std::to_string(index));
        done();
        return;
    }
    engine::Weak<PictureItem> self(this);
    JigsawManager::FetchPreviewImage(
        GetWorld(), index,
        [self, index, done = std::move(done)](int answered, std::shared_ptr<engine::Sprite> s) {
            PictureItem* page = self.Get();
            if (!page || page->currentIndex != index || answered != index || !s) return;
            page->previewSprite = std::move(s);
            done();
        });
}

// Follows the same pattern as fetchPreviewSprite, but the index to compare comes from the view
// data itself. After a successful download the data is already held, so a completed picture gets
// its skeleton without another request.
void PictureItem::fetchViewData(std::function<void()> done) {
    const int index = currentIndex;
    if (viewData) {
        engine::Log::Info("fetchViewData with cache " + std::to_string(index));
        done();
        return;
    }
    engine::Weak<PictureItem> self(this);
    JigsawManager::FetchViewData(
        GetWorld(), index,
        [self, index, done = std::move(done)](std::shared_ptr<const JigsawViewData> view) {
            PictureItem* page = self.Get();
            if (!page || page->currentIndex != index || !view || view->index != index) return;
            page->viewData = std::move(view);
            done();
        });
}

// The hand appears only on the first picture, with its start button showing and both tutorial
// checks agreeing. If the application still wants the hand but the jigsaw tutorial is no longer
// needed, the hand step is marked finished here.
void PictureItem::setHand() {
    if (!handGo) return;
    engine::World& world = GetWorld();
    bool startShown = startBtnGo && startBtnGo->ActiveSelf();
    if (currentIndex == 0 && startShown && ApplicationModel::NeedTutorialJigsawHand()) {
        if (JigsawManager::NeedTutorial(world)) {
            handGo->SetActive(true);
            return;
        }
        ApplicationModel::TutorialJigsawHandFinish();
    }
    handGo->SetActive(false);
}

// Any skeleton already held goes back before another is requested, so the page holds one at most.
void PictureItem::setSkeleton() {
    if (!viewData || !viewData->skeleton || !animTrans) return;
    returnSkeleton();
    skeletonGraphic = JigsawManager::RequestViewSkeleton(GetWorld(), viewData->skeleton);
    if (!skeletonGraphic) return;
    engine::Node& node = skeletonGraphic->GetNode();
    node.SetParent(animTrans, false);
    node.SetLocalPosition({0, 0, 0});
    node.SetLocalRotation(0);
    // One picture pixel is one canvas unit: scaled to the frame's opening.
    const float width = viewData->skeleton->Size().x;
    // With the default width of 780, a picture 1560 wide is scaled by 0.5. A width of zero keeps
    // scale 1 and avoids dividing by zero.
    const float scale = width > 0 ? animationWidth / width : 1;
    node.SetLocalScale({scale, scale, 1});
    skeletonGraphic->SetColor(engine::Color::White());
    node.SetActive(true);
    engine::Log::Info("setSkeleton " + std::to_string(currentIndex));
}

// Running tweens are killed and the colour restored before the view is handed over, so a fade
// started by this page cannot go on changing it afterwards. Calling this with nothing held does
// nothing.
void PictureItem::returnSkeleton() {
    if (!skeletonGraphic) return;
    GetWorld().Get<engine::Tweens>().Kill(*skeletonGraphic);
    skeletonGraphic->SetColor(engine::Color::White());
    JigsawManager::ReturnView(GetWorld(), skeletonGraphic);
    skeletonGraphic = nullptr;
}

void PictureItem::ChangeValue(int currentCnt, int maxCount, float time) {
    if (progressText) progressText->text = Count(currentCnt, maxCount);
    if (!progressImage) return;
    float to =
        maxCount > 0
            ? std::clamp(static_cast<float>(currentCnt) / static_cast<float>(maxCount), 0.0f, 1.0f)
            : 0;
    auto& tweens = GetWorld().Get<engine::Tweens>();
    // The earlier tween has to go first, or two tweens would drive the same bar towards different
    // values.
    tweens.Kill(*progressImage);
    tweens.Fill(*progressImage, to, time);
}

void PictureItem::Fade(float alpha, float duration, float delay) {
    if (!skeletonGraphic) return;
    GetWorld().Get<engine::Tweens>().Fade(*skeletonGraphic, alpha, duration).SetDelay(delay);
}

void PictureItem::ResetFade() {
    if (!skeletonGraphic) return;
    GetWorld().Get<engine::Tweens>().Kill(*skeletonGraphic);
    skeletonGraphic->SetColor(engine::Color::White());
}

// Iterating a copy keeps the loop valid if a listener calls AddShowEvent, which can reallocate the
// vector. A listener added that way first runs on the next click.
void PictureItem::OnPlayBtnClick() {
    auto events = showEvents;  // a listener may add another
    for (auto& e : events) e(this, 0);
    if (handGo && handGo->ActiveSelf()) handGo->SetActive(false);
}

// Also called by loadDataStatusAsync to join a running download. The isDownloading flag turns away
// repeated clicks until the answer arrives or the page is reset.
void PictureItem::OnDownLoadingBtnClick() {
    engine::World& world = GetWorld();
    const int index = currentIndex;
    if (index < 0 || index >= JigsawManager::GetJigsawCount(world) || isDownloading) return;
    // The animation starts before the request, so that an answer delivered within the call would
    // still find it running and stop it.
    startDownloadAnim();
    engine::Weak<PictureItem> self(this);
    JigsawManager::FetchViewData(world, index,
                                 [self, index](std::shared_ptr<const JigsawViewData> view) {
                                     PictureItem* page = self.Get();
                                     // A recycled page shows another picture now; the answer is
                                     // kept by the cache.
                                     if (!page || page->currentIndex != index) return;
                                     const bool loaded = view && view->index == index;
                                     if (loaded) {
                                         if (page->downloadImage)
                                             page->downloadImage->fillAmount = 1;
                                         page->viewData = std::move(view);
                                     } else {
                                         if (page->downloadImage)
                                             page->downloadImage->fillAmount = 0;
                                         if (auto* manager = UIManager::Instance(page->GetWorld()))
                                             manager->ShowPopUp(UIType::NetIssuePopUp);
                                     }
                                     // Stopping comes before the state is chosen again, because
                                     // loadDataStatusAsync may call OnDownLoadingBtnClick, which
                                     // refuses while isDownloading is set. After a failure the
                                     // picture is normally still uncached, and the download bar
                                     // returns for another try.
                                     page->stopDownloadAnim();
                                     Show(page->downloadGo, false);
                                     page->loadDataStatusAsync();
                                 });
}

void PictureItem::startDownloadAnim() {
    isDownloading = true;
    downloadTextLong = true;
    downloadTextTime = 0;
    if (downloadText) downloadText->text = kDownloadingLong;
}

void PictureItem::stopDownloadAnim() {
    if (!isDownloading) return;
    isDownloading = false;
    if (downloadText) downloadText->text.clear();
}

// The bar follows the manager's progress on each update, while the label swaps between its two
// texts once more than half a second has built up.
void PictureItem::Update(float dt) {
    if (!isDownloading) return;
    if (downloadImage)
        downloadImage->fillAmount = JigsawManager::GetDownLoadProgress(GetWorld(), currentIndex);
    downloadTextTime += dt;
    if (downloadTextTime <= kDownloadTextSwitch) return;
    downloadTextTime = 0;
    downloadTextLong = !downloadTextLong;
    if (downloadText) downloadText->text = downloadTextLong ? kDownloadingLong : kDownloadingShort;
}

void PictureItem::OnDestroy() {
    returnSkeleton();
}

std::string PictureItem::ProgressLabel() const {
    if (!progressGo || !progressGo->ActiveSelf() || !progressText) return {};
    return progressText->text;
}

}  // namespace ZEPT
