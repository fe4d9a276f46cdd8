/*
 * Keeps a long row of pictures scrollable with a few page nodes and background tiles that are
 * moved along and reused. Init must run first: it builds the nodes and ties the scroll view's
 * events to this object. A scroll event then goes through OnScrollChange, which clamps the
 * content, turns its position into an offset and uses that to shift tiles and pages and load those
 * whose index changed. Drags, keys and the wheel end in ScrollToPage, whose tween drives the same
 * path. Throughout, slot i of picItemLst stands for picture picIndex + i.
 */
#include "jigsaw/content/GalleryScroll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "jigsaw/JigsawManager.h"

namespace ZEPT {

namespace {

// Sets only x and keeps the other coordinates. UI nodes go through their anchored position, which
// is left untouched when x is already right; other nodes use the local position.
void PlaceX(engine::Node& node, float x) {
    if (auto* rect = node.GetComponent<engine::RectTransform>()) {
        engine::Vec2 at = rect->AnchoredPosition();
        if (at.x != x) rect->SetAnchoredPosition({x, at.y});
    } else {
        engine::Vec3 at = node.LocalPosition();
        node.SetLocalPosition({x, at.y, at.z});
    }
}

// The lists are kept in left-to-right order, so recycling a node means rotating it to the other
// end and then placing it there. n must not exceed the list's size.
template <class T>
void MoveLastToFront(std::vector<T>& list, int n) {
    std::rotate(list.begin(), list.end() - n, list.end());
}

template <class T>
void MoveFirstToEnd(std::vector<T>& list, int n) {
    std::rotate(list.begin(), list.begin() + n, list.end());
}

}  // namespace

void GalleryScroll::Init() {
    if (!scrollRect || !content) {
        engine::Log::Error("GalleryScroll: no scroll view");
        return;
    }
    // The gallery moves the content itself when a drag ends; the view only follows the finger.
    scrollRect->horizontal = true;
    scrollRect->vertical = false;
    scrollRect->inertia = false;
    // The menu's animations (a transfer, the zoom, the flourish) hold the pages where they are.
    scrollRect->needsInteraction = true;
    scrollRect->movementType = engine::ScrollRect::MovementType::Unrestricted;
    freshContentSize();
    scrollRect->onValueChanged.AddListener([this](engine::Vec2) { OnScrollChange(); });
    scrollRect->onBeginDrag.AddListener([this](const engine::PointerEvent&) { onBeginDrag(); });
    scrollRect->onEndDrag.AddListener([this](const engine::PointerEvent&) { onEndDrag(); });

    if (!bgItemLst.empty()) {
        engine::Log::Error("Error: bgItemLst Aready Exit!!!");
    } else if (makeBgTile && bgParent) {
        // Three tiles stand at -1, 0 and 1 widths, and bgMarkX is the position of the middle one.
        // moveTiles relies on both facts.
        for (int i = -1; i <= 1; ++i) {
            engine::Node& tile = makeBgTile(*bgParent);
            PlaceX(tile, static_cast<float>(i) * bgWidth);
            bgItemLst.push_back(&tile);
        }
        bgMarkX = 0;
    }
    if (makeSpecialTile && specialParent && specialItemLst.empty()) {
        for (int i = 0; i < 2; ++i) {
            engine::Node& tile = makeSpecialTile(*specialParent);
            PlaceX(tile, static_cast<float>(i) * specialWidth);
            specialItemLst.push_back(&tile);
        }
        speciaMarkX = 0;
    }
    if (makePage && picParent && picItemLst.empty()) {
        // Starting at -2 puts picture 0 in slot 2, with two slots to its left that stand for no
        // picture yet.
        picIndex = -2;
        for (int i = 0; i < kPageCount; ++i) {
            PictureItem& page = makePage(*picParent);
            page.GetNode().SetName(std::to_string(i));
            page.AddShowEvent([this](PictureItem* item, float delay) {
                if (showEvent) showEvent(item, delay);
            });
            placePage(&page, i + picIndex);
            picItemLst.push_back(&page);
        }
        // Pages are loaded only after all slots are in the list, since initPages works out each
        // index from the slot number.
        initPages(true);
    }
}

// The width follows the number of pictures that may be shown, so it has to be refreshed when
// pieces unlock more. The commingSoonGo node sits just past the last page and is active only when
// the whole catalogue is shown.
void GalleryScroll::freshContentSize() {
    engine::World& world = GetWorld();
    const int shown = JigsawManager::GetCanShowJigsawCount(world);
    contentWidth = static_cast<float>(shown) * picWidth;
    if (content) content->SetSizeDelta({contentWidth, content->SizeDelta().y});
    if (commingSoonGo) {
        commingSoonGo->SetActive(shown >= JigsawManager::GetJigsawCount(world));
        PlaceX(*commingSoonGo, contentWidth);
    }
}

void GalleryScroll::FreshItems() {
    freshContentSize();
}

// Unlike FreshItems, this also clamps the position to the new width and updates tiles and pages at
// once.
void GalleryScroll::Refresh() {
    freshContentSize();
    OnScrollChange();
}

float GalleryScroll::viewWidth() const {
    auto* view = scrollRect ? scrollRect->GetComponent<engine::RectTransform>() : nullptr;
    return view ? view->Size().x : picWidth;
}

float GalleryScroll::ContentX() const {
    return content ? content->AnchoredPosition().x : 0;
}

// Content x runs negative as the row moves left, and the result is negated so that callers get an
// offset growing to the right. With a view of 1000, content of 5000 and an overscroll of 100, x
// stays within -4100 to 100. Callers must have checked content for null.
float GalleryScroll::clampContent() {
    const float lo = viewWidth() - contentWidth - kOverscroll, hi = kOverscroll;
    engine::Vec2 at = content->AnchoredPosition();
    // For content narrower than the view lo can exceed hi, and std::clamp requires ordered bounds,
    // hence the min.
    const float x = std::clamp(at.x, std::min(lo, hi), hi);
    if (x != at.x) content->SetAnchoredPosition({x, at.y});
    return -x;
}

void GalleryScroll::OnScrollChange() {
    if (!content) return;
    const float x = clampContent();
    moveTiles(x);
    shiftPages(x);
    initPages(false);
}

// Loops are used because a jump such as FreshAt can cross several tiles at once. With bgWidth 1000
// and x = 1700, the mark goes from 0 to 1000 to 2000, and the two leftmost tiles are re-placed at
// 2000 and 3000.
void GalleryScroll::moveTiles(float x) {
    if (bgItemLst.size() == 3) {
        while (x < bgMarkX - bgWidth / 2) {
            MoveLastToFront(bgItemLst, 1);
            PlaceX(*bgItemLst.front(), bgMarkX - 2 * bgWidth);
            bgMarkX -= bgWidth;
        }
        while (x > bgMarkX + bgWidth / 2) {
            MoveFirstToEnd(bgItemLst, 1);
            PlaceX(*bgItemLst.back(), bgMarkX + 2 * bgWidth);
            bgMarkX += bgWidth;
        }
    }
    // Here the mark is the left tile of a pair. The pair never moves left of 0 and stops advancing
    // near the content's end. Both loops switch at the same offset: with width 1000 the pair moves
    // on above 1500 and back below it.
    if (specialItemLst.size() == 2) {
        while (x > speciaMarkX + 1.5f * specialWidth && speciaMarkX < contentWidth - specialWidth) {
            MoveFirstToEnd(specialItemLst, 1);
            speciaMarkX += specialWidth;
            PlaceX(*specialItemLst.back(), speciaMarkX + specialWidth);
        }
        while (speciaMarkX > 0 && x < speciaMarkX + specialWidth / 2) {
            MoveLastToFront(specialItemLst, 1);
            speciaMarkX -= specialWidth;
            PlaceX(*specialItemLst.front(), speciaMarkX);
        }
    }
}

// Moves two pages at a time, which leaves slack at the switching point. With picWidth 100 and
// picIndex -2, passing x = 150 makes picIndex 0, and the way back is taken only below 50, so small
// movements do not reload pages. The other slots keep their places because their picture index is
// unchanged.
void GalleryScroll::shiftPages(float x) {
    if (picItemLst.size() != kPageCount) return;
    while (x < picWidth * (static_cast<float>(picIndex) + 0.5f)) {
        MoveLastToFront(picItemLst, 2);
        picIndex -= 2;
        placePage(picItemLst[0], picIndex);
        placePage(picItemLst[1], picIndex + 1);
    }
    while (x > picWidth * (static_cast<float>(picIndex) + 3.5f)) {
        MoveFirstToEnd(picItemLst, 2);
        picIndex += 2;
        placePage(picItemLst[3], picIndex + 3);
        placePage(picItemLst[4], picIndex + 4);
    }
}

// Loads only the pages whose picture changed, which keeps scrolling cheap. Passing all forces
// every page to load again, for cases where a picture's state may have changed under the same
// index.
void GalleryScroll::initPages(bool all) {
    const int count = JigsawManager::GetJigsawCount(GetWorld());
    for (int i = 0; i < static_cast<int>(picItemLst.size()); ++i) {
        PictureItem* page = picItemLst[static_cast<size_t>(i)];
        const int index = picIndex + i;
        if (all) page->GetNode().SetName(std::to_string(i));
        // A page past the catalogue's end reads as -10 once initialised: already empty.
        const int shows = index >= count ? -10 : index;
        if (all || page->CurrentIndex() != shows) page->Init(index);
    }
}

void GalleryScroll::placePage(PictureItem* page, int index) {
    PlaceX(page->GetNode(), static_cast<float>(index) * picWidth);
}

// Jumps to a picture without animation. A running settle is stopped first, as its next step would
// overwrite the new position, and the width is refreshed before clamping so that newly shown
// pictures can be reached.
void GalleryScroll::FreshAt(int index) {
    if (!content) return;
    stopSettle();
    freshContentSize();
    engine::Vec2 at = content->AnchoredPosition();
    content->SetAnchoredPosition({-picWidth * static_cast<float>(index), at.y});
    const float x = clampContent();
    moveTiles(x);
    shiftPages(x);
    initPages(true);
    targetPage = std::clamp(index, 0, lastPage());
    engine::Log::Info("FreshAt " + std::to_string(index));
}

PictureItem* GalleryScroll::GetPictureItem(int index) const {
    // Only the few loaded pages are searched, so a picture further away gives null, as does any
    // negative index, which empty pages can carry.
    for (PictureItem* page : picItemLst)
        if (page->CurrentIndex() == index && index >= 0) return page;
    return nullptr;
}

// Puts a page that was moved to another parent back into the row, at the place its current index
// demands.
void GalleryScroll::ReTurnPic(PictureItem* item) {
    if (!item || !picParent) return;
    item->GetNode().SetParent(picParent, false);
    if (auto* rect = item->RectTrans()) rect->Apply();  // laid out in the new parent
    placePage(item, item->CurrentIndex());
}

int GalleryScroll::lastPage() const {
    // Rounding absorbs float error in the division, so 6.9999 still counts as seven pages. With no
    // pages the result is 0, which keeps the clamps on page numbers valid.
    return std::max(0, static_cast<int>(std::lround(contentWidth / picWidth)) - 1);
}

// The page whose left edge is closest to the view's: with picWidth 100 and content x at -160 this
// is page 2.
int GalleryScroll::nearestPage() const {
    const int page = static_cast<int>(std::lround(-ContentX() / picWidth));
    return std::clamp(page, 0, lastPage());
}

bool GalleryScroll::IsSettling() const {
    return static_cast<bool>(settleTween);
}

void GalleryScroll::stopSettle() {
    if (engine::Tween* tween = settleTween.Get()) tween->Kill();
    settleTween = {};
}

// Out-of-range pages are clamped, so callers may pass the current page plus or minus one
// unchecked. targetPage keeps the requested page even when the content can't move that far.
void GalleryScroll::ScrollToPage(int page) {
    if (!content) return;
    stopSettle();
    targetPage = std::clamp(page, 0, lastPage());
    const float to = -picWidth * static_cast<float>(targetPage);
    // The view's left edge on the page, unless the last page must end at the view's right edge.
    const float x = std::max(to, std::min(0.0f, viewWidth() - contentWidth));
    if (x == ContentX()) return;
    engine::RectTransform* rect = content;
    settleTween = &GetWorld()
                       .Get<engine::Tweens>()
                       .To(
                           rect, [rect] { return rect->AnchoredPosition().x; },
                           [this, rect](float v) {
                               rect->SetAnchoredPosition({v, rect->AnchoredPosition().y});
                               // Called at each step so that pages are recycled and loaded while
                               // the content glides, not just at the end.
                               OnScrollChange();
                           },
                           x, settleTime)
                       .SetEase(engine::Ease::OutCubic);
}

void GalleryScroll::onBeginDrag() {
    // The settle must end before the finger takes over, or both would move the content. The values
    // set next are the baseline for the flick test and for the speed measured in Update.
    stopSettle();
    dragStartPage = nearestPage();
    lastX = ContentX();
    dragVelocity = 0;
}

void GalleryScroll::onEndDrag() {
    int page = nearestPage();
    // A quick flick turns the page even when the finger moved less than half of it.
    if (page == dragStartPage && std::abs(dragVelocity) > flickSpeed)
        page += dragVelocity < 0 ? 1 : -1;
    ScrollToPage(page);
}

void GalleryScroll::readDesktopKeys() {
    const engine::Input& input = GetWorld().Get<engine::Input>();
    const engine::Vec2 wheel = input.WheelDelta();
    int step = 0;
    // Wheel down or right, and the right arrow, show the next picture.
    if (wheel.y < 0 || wheel.x > 0 || input.GetKeyDown(engine::Key::Right)) step = 1;
    if (wheel.y > 0 || wheel.x < 0 || input.GetKeyDown(engine::Key::Left)) step = -1;
    if (step == 0 || scrollRect->IsDragging()) return;
    if (!engine::EventSystem::GroupsAllowInteraction(GetNode())) return;
    // Counts from targetPage, not from the visible position, so presses during a settle add up:
    // three quick ones move three pages.
    ScrollToPage(targetPage + step);
}

void GalleryScroll::Update(float dt) {
    if (!scrollRect || !content) return;
    // Speed is measured only during a drag and then kept for onEndDrag to read. The test on dt
    // also guards the division below.
    if (scrollRect->IsDragging() && dt > 0) {
        const float x = ContentX();
        const float speed = (x - lastX) / dt;
        // Smoothed over the last few frames, as a finger's speed is read.
        dragVelocity += (speed - dragVelocity) * std::min(1.0f, dt * 15);
        lastX = x;
    }
    readDesktopKeys();
}

}  // namespace ZEPT
