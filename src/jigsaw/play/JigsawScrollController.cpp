/*
 * Runs the tray of clips as a window over a list of piece indices, either all tray pieces or only
 * the edge ones. Each shown entry pairs a clip with an iterator into the current list, and the
 * entry's place in the shown list is its slot. Scrolling shifts the window and reuses clips that
 * stay in it; taking out or inserting a clip edits the list and the window together, then slides
 * the clips to their slots. Switching the range merges one list into the other and rebuilds the
 * window. Init must supply the picture's side before edge pieces can be told apart.
 */
#include "jigsaw/play/JigsawScrollController.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawScrollView.h"
#include "jigsaw/play/JigsawSettings.h"

namespace ZEPT {

void JigsawScrollClip::OutScroll() {
    if (IsOut || !Clip) return;
    // Set before the manager is called, so a repeated call, even one made from inside it, returns
    // at once.
    IsOut = true;
    if (auto* manager = JigsawManager::Instance(Clip->GetWorld())) manager->OutScroll(this);
}

void JigsawScrollController::SetScroll(JigsawScrollView* view) {
    clipScroll = view;
    if (!view) return;
    view->SetUp();
    view->OnScrollMoveEvent = [this] { OnScrollMove(); };
    if (view->edgeOnlyToggle) {
        // Switched off silently, so that preparing the view does not count as a press.
        view->edgeOnlyToggle->SetIsOnWithoutNotify(false);
        view->edgeOnlyToggle->onValueChanged.AddListener([this](bool on) { ChangeRange(on); });
    }
    // An edge list that runs empty brings the whole tray back.
    if (auto* manager = JigsawManager::Instance(GetWorld()))
        manager->OnRangeEmptyAction.AddListener([this] { ChangeRange(false); });
}

// Pieces are numbered row by row. With 6 columns and 8 rows, 17 is column 5 of row 2 and so an
// edge piece, while 13 is column 1 of the same row and is not.
bool JigsawScrollController::IsEdgePiece(int p) const {
    if (side.X <= 0) return false;
    const int r = p / side.X;
    const int c = p % side.X;
    return c == 0 || r == 0 || c == side.X - 1 || r == side.Y - 1;
}

JigsawIndexList JigsawScrollController::edgeListOf(const JigsawIndexList& list) const {
    JigsawIndexList edges;
    for (int p : list)
        if (IsEdgePiece(p)) edges.push_back(p);
    return edges;
}

void JigsawScrollController::Init(IntRange pictureSide, const std::vector<int>& list) {
    dropIndex = -1;
    isUseRange = false;
    // Has to come before edgeListOf, which tests the pieces against this side.
    side = pictureSide;
    clipIndexLst.assign(list.begin(), list.end());
    rangeIndexLst = edgeListOf(clipIndexLst);
    const float size = clipScroll ? clipScroll->ScrollStatus().Size : 1;
    scrollScale = {size, size, 1};
    // Shifts a clip from its item's position by half a size right and down, and by -5 in z.
    scrollBias = {size / 2, -size / 2, -5};
    // The slots' world places follow the canvas, which may not have been fitted to its camera
    // yet when the first picture opens.
    if (clipScroll)
        if (auto* canvas = clipScroll->GetNode().GetComponentInParent<engine::Canvas>())
            canvas->Fit();
    initClipToScroll();
}

// `slot` counts from the first shown item, not from the start of the list. The view must be set.
engine::Vec3 JigsawScrollController::slotPosition(int slot) const {
    const auto& items = *clipScroll->ScrollStatus().ItemLst;
    return items[slot]->Position() + scrollBias;
}

// Gives an active clip dressed for the tray but not yet placed, or null without a manager or a
// clip. The caller positions it and calls InScroll.
JigsawClip* JigsawScrollController::requestClip(int index) {
    JigsawManager* manager = JigsawManager::Instance(GetWorld());
    JigsawClip* clip = manager ? manager->Request(index) : nullptr;
    if (!clip) return nullptr;
    clip->InitClipStatus(ClipStatus::Scroll);
    clip->GetNode().SetParent(&GetNode());
    clip->GetNode().SetLocalScale(scrollScale);
    clip->SetSortingOrder(JigsawSettings::Order().ScrollOrder());
    clip->GetNode().SetActive(true);
    return clip;
}

void JigsawScrollController::initClipToScroll() {
    JigsawIndexList& list = currentList();
    engine::Log::Info("initClipToScroll " + std::to_string(list.size()));
    // Only forgets the entries; ChangeRange hides their clips beforehand.
    showedClipLst.clear();
    if (!clipScroll) return;
    clipScroll->BackFirst();
    firstIndex = clipScroll->ScrollStatus().FirstIndex;
    clipScroll->ChangeDataNumber(static_cast<int>(list.size()));
    const int length = clipScroll->ScrollStatus().Length;
    int i = 0;
    // With firstIndex 2 and length 5, list places 2 to 6 go to slots 0 to 4. A short list simply
    // ends earlier.
    for (auto node = list.begin(); node != list.end() && i < firstIndex + length; ++node, ++i) {
        if (i < firstIndex) continue;
        JigsawClip* clip = requestClip(*node);
        if (!clip) continue;
        clip->GetNode().SetPosition(slotPosition(i - firstIndex));
        clip->InScroll(scrollScale);
        showedClipLst.push_back(std::make_shared<JigsawScrollClip>(JigsawScrollClip{clip, node}));
    }
}

void JigsawScrollController::OnScrollMove() {
    // A running slide writes the same positions and finishes on the slots, so scroll events are
    // ignored until it is over.
    if (moveCoro.IsRunning() || !clipScroll) return;
    if (clipScroll->ScrollStatus().FirstIndex != firstIndex) freshClipLstInScroll();
    freshClipMove();
}

void JigsawScrollController::freshClipLstInScroll() {
    JigsawIndexList& list = currentList();
    if (list.empty() || showedClipLst.empty()) return;
    if (static_cast<int>(list.size()) < clipScroll->ScrollStatus().Length)
        clipScroll->ChangeDataNumber(static_cast<int>(list.size()));
    firstIndex = clipScroll->ScrollStatus().FirstIndex;
    const int length = clipScroll->ScrollStatus().Length;
    // Matches the old window with the new one. Moving from places 0-4 to 1-5 reuses four clips and
    // requests one; what remains in the map has left the window and is hidden at the end.
    std::map<int, std::shared_ptr<JigsawScrollClip>> byIndex;  // piece index: one node each
    for (auto& entry : showedClipLst) byIndex[*entry->IndexNode] = entry;
    showedClipLst.clear();
    int i = 0;
    for (auto node = list.begin(); node != list.end() && i < firstIndex + length; ++node, ++i) {
        if (i < firstIndex) continue;
        auto found = byIndex.find(*node);
        if (found != byIndex.end()) {
            showedClipLst.push_back(found->second);
            byIndex.erase(found);
            continue;
        }
        if (JigsawClip* clip = requestClip(*node)) {
            clip->InScroll(scrollScale);
            showedClipLst.push_back(
                std::make_shared<JigsawScrollClip>(JigsawScrollClip{clip, node}));
        }
    }
    for (auto& [index, entry] : byIndex) entry->Clip->GetNode().SetActive(false);
}

void JigsawScrollController::freshClipMove() {
    for (size_t k = 0; k < showedClipLst.size(); ++k)
        showedClipLst[k]->Clip->GetNode().SetPosition(slotPosition(static_cast<int>(k)));
}

std::shared_ptr<JigsawScrollClip> JigsawScrollController::GetScrollClip(
    const JigsawClip* clip) const {
    for (const auto& entry : showedClipLst)
        if (entry->Clip == clip) return entry;
    return nullptr;
}

// Closes the gap left by a clip taken from the tray. The entry's iterator must belong to the
// current list.
void JigsawScrollController::RemoveClip(JigsawScrollClip* scrollClip) {
    engine::Log::Info("remove clip " + std::to_string(scrollClip->Clip->ModelIndex()));
    JigsawIndexList& list = currentList();
    list.erase(scrollClip->IndexNode);
    clipScroll->ChangeDataNumber(static_cast<int>(list.size()));
    // This may release the entry `scrollClip` points to, so it is not used after this.
    std::erase_if(showedClipLst, [scrollClip](const auto& e) { return e.get() == scrollClip; });
    if (showedClipLst.empty()) return;
    const auto& last = showedClipLst.back();
    // The next piece in the list fills the freed slot at the end of the window.
    if (auto next = std::next(last->IndexNode); next != list.end()) {
        const engine::Vec3 at = last->Clip->GetNode().LocalPosition();
        if (JigsawClip* clip = requestClip(*next)) {
            // scrollBias.x is half a size, so this is 1.05 sizes right of the last clip: 105 for a
            // size of 100. From there the new clip slides in with the others.
            clip->GetNode().SetLocalPosition({at.x + 2.1f * scrollBias.x, at.y, at.z});
            clip->InScroll(scrollScale);
            showedClipLst.push_back(
                std::make_shared<JigsawScrollClip>(JigsawScrollClip{clip, next}));
        }
    }
    moveClipAnimation(0.2f);
}

// Overlap is enough: with the tray's top at -300, a clip at y -250 with a half extent of 80
// reaches down to -330 and is taken in. A lower edge exactly at the top is not.
bool JigsawScrollController::CheckInsert(JigsawClip* clip) {
    const engine::Node& node = clip->GetNode();
    const float lowerEdge = node.Position().y - JigsawClip::HalfExtent(node.LossyScale().y);
    if (!clipScroll || !(clipScroll->TopY() > lowerEdge)) return false;
    InsertClip(clip);
    return true;
}

void JigsawScrollController::InsertClip(JigsawClip* clip) {
    const int index = clip->ModelIndex();
    engine::Log::Info("insert clip " + std::to_string(index));
    JigsawIndexList& list = currentList();
    const float x = clip->GetNode().Position().x;
    // The first shown clip lying right of the drop point becomes the new one's right neighbour.
    // Dropped at x 120 among clips at 0, 100 and 200, it goes before the third.
    auto right = std::find_if(showedClipLst.begin(), showedClipLst.end(),
                              [x](const auto& e) { return e->Clip->GetNode().Position().x > x; });
    std::shared_ptr<JigsawScrollClip> entry;
    if (right != showedClipLst.end()) {
        // The index list and the shown list are changed at matching places, as slots are derived
        // from their common order.
        auto node = list.insert((*right)->IndexNode, index);
        entry = std::make_shared<JigsawScrollClip>(JigsawScrollClip{clip, node});
        showedClipLst.insert(right, entry);
    } else if (!showedClipLst.empty()) {
        // Goes after the last shown piece, which need not be the end of the whole list.
        auto node = list.insert(std::next(showedClipLst.back()->IndexNode), index);
        entry = std::make_shared<JigsawScrollClip>(JigsawScrollClip{clip, node});
        showedClipLst.push_back(entry);
    } else {
        list.push_front(index);
        entry = std::make_shared<JigsawScrollClip>(JigsawScrollClip{clip, list.begin()});
        showedClipLst.push_back(entry);
    }
    clipScroll->ChangeDataNumber(static_cast<int>(list.size()));
    clip->GetNode().SetParent(&GetNode());
    clip->InScroll(scrollScale);
    clip->SetSortingOrder(JigsawSettings::Order().ScrollOrder());
    clip->SetClipPositionStatus(ClipStatus::Scroll);
    // The window is one clip too long now. The last one is only hidden; its index stays in the
    // list and can be scrolled to.
    if (static_cast<int>(showedClipLst.size()) > clipScroll->ScrollStatus().Length) {
        showedClipLst.back()->Clip->GetNode().SetActive(false);
        showedClipLst.pop_back();
    }
    // Slightly longer than the clip's own scaling; a negative duration falls back to 0.2 seconds.
    const float duration = 1.2f * clip->ScaleDuration();
    moveClipAnimation(duration < 0 ? 0.2f : duration);
}

void JigsawScrollController::moveClipAnimation(float duration) {
    // Two slides at once would fight over the same positions.
    moveCoro.Stop();
    moveCoro = engine::StartSequence(*this, moveClips(duration));
}

engine::Sequence JigsawScrollController::moveClips(float duration) {
    std::vector<engine::Vec3> from;
    for (auto& entry : showedClipLst) from.push_back(entry->Clip->GetNode().Position());
    // The shown list can change while the clips slide; each slides from where it was noted.
    float elapsed = 0;
    // After 0.05 of 0.2 seconds a clip is a quarter of the way. A duration of zero skips the loop,
    // and with it the division, and goes straight to the slots.
    while (elapsed < duration) {
        for (size_t k = 0; k < showedClipLst.size() && k < from.size(); ++k)
            showedClipLst[k]->Clip->GetNode().SetPosition(
                engine::Vec3::Lerp(from[k], slotPosition(static_cast<int>(k)), elapsed / duration));
        elapsed += GetWorld().GetTime().deltaTime;
        co_await engine::NextFrame();
    }
    // Puts the clips exactly on their slots, including those added after the start positions were
    // noted.
    freshClipMove();
}

// Does nothing when the range is already as asked. Otherwise the flag changes first, since the
// merge depends on it, and the old clips are hidden before the rebuild forgets them.
void JigsawScrollController::ChangeRange(bool useRange) {
    if (useRange == isUseRange) return;
    isUseRange = useRange;
    moveCoro.Stop();
    for (auto& entry : showedClipLst) entry->Clip->GetNode().SetActive(false);
    changeRangeFreshLst();
    initClipToScroll();
    freshEdgeSwitch();
}

// With the range on, this asks whether edge pieces are left; with it off, whether the full list
// holds one besides the piece just dropped.
bool JigsawScrollController::CanRange() const {
    if (clipIndexLst.empty()) return false;
    if (isUseRange) return !rangeIndexLst.empty();
    return std::any_of(clipIndexLst.begin(), clipIndexLst.end(),
                       [this](int p) { return p != dropIndex && IsEdgePiece(p); });
}

bool JigsawScrollController::isScroll(int index) const {
    JigsawManager* manager = JigsawManager::Instance(GetWorld());
    return manager && manager->GetClipStatusByIndex(index) == ClipStatus::Scroll;
}

// Brings the list being switched to up to date from the other one: the full list from the edge
// list, or the edge list from the edges of the full list.
void JigsawScrollController::changeRangeFreshLst() {
    if (!isUseRange) {
        mergeLinkedLst(clipIndexLst, rangeIndexLst);
        return;
    }
    mergeLinkedLst(rangeIndexLst, edgeListOf(clipIndexLst));
    engine::Log::Info("range count: " + std::to_string(rangeIndexLst.size()));
}

// Drops pieces no longer in the tray, then puts missing ones at the front. If 3 has left the tray,
// {1, 2, 3} merged with {2, 4, 5} becomes {5, 4, 1, 2}; later additions end up first.
void JigsawScrollController::mergeLinkedLst(JigsawIndexList& merged, const JigsawIndexList& fresh) {
    for (auto node = merged.begin(); node != merged.end();) {
        // The dropped piece goes whatever its status says, and the marker is then used up.
        if (*node == dropIndex) {
            node = merged.erase(node);
            dropIndex = -1;
        } else if (!isScroll(*node)) {
            node = merged.erase(node);
        } else {
            ++node;
        }
    }
    for (int p : fresh)
        if (p != dropIndex && isScroll(p) &&
            std::find(merged.begin(), merged.end(), p) == merged.end())
            merged.push_front(p);
}

// Reacts when the last edge piece has been taken while only edges are shown; in other cases it
// just clears the marker.
void JigsawScrollController::DropInRangeFresh(int index) {
    if (!isUseRange || !rangeIndexLst.empty()) {
        dropIndex = -1;
        return;
    }
    engine::Log::Info("OnRangeEmptyAction Invoke");
    // Noted before the event, because its listener from SetScroll switches the range off and the
    // merge there reads this index.
    dropIndex = index;
    if (auto* manager = JigsawManager::Instance(GetWorld())) manager->OnRangeEmptyAction.Invoke();
}

void JigsawScrollController::Update(float) {
    freshEdgeSwitch();
}

void JigsawScrollController::freshEdgeSwitch() {
    engine::Toggle* toggle = clipScroll ? clipScroll->edgeOnlyToggle : nullptr;
    if (!toggle) return;
    // While the range is on the switch stays visible even with no edge piece left, so it can be
    // turned off.
    const bool shown = isUseRange || CanRange();
    if (toggle->GetNode().ActiveSelf() != shown) toggle->GetNode().SetActive(shown);
    // Set silently, as a notification would lead back into ChangeRange.
    if (toggle->IsOn() != isUseRange) toggle->SetIsOnWithoutNotify(isUseRange);
}

}  // namespace ZEPT
