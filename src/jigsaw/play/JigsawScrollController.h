#pragma once
#include <list>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/sequence/Sequence.h"
#include "jigsaw/content/JigsawProgressData.h"

namespace ZEPT {

class JigsawClip;
class JigsawScrollView;

using JigsawIndexList = std::list<int>;

// One clip shown in the tray: the clip, its node in the current index list, and whether it has
// been pulled out.
struct JigsawScrollClip {
    JigsawClip* Clip = nullptr;
    JigsawIndexList::iterator IndexNode;
    bool IsOut = false;

    // Pulls the clip out of the tray, once: the controller takes it onto the board.
    void OutScroll();
};

// The tray's list model: the waiting pieces in tray order (the full list), the waiting edge
// pieces (the edge list, shown in edge mode), and the clips in the strip's visible slots.
class JigsawScrollController : public engine::Component {
  public:
    void SetScroll(JigsawScrollView* view);
    // Fills the tray for a new picture, in the given order, in full mode.
    void Init(IntRange side, const std::vector<int>& scrollClipIndexLst);
    // Follows the strip's scrolling (and is called at the end of every open).
    void OnScrollMove();
    std::shared_ptr<JigsawScrollClip> GetScrollClip(const JigsawClip* clip) const;
    void RemoveClip(JigsawScrollClip* scrollClip);
    // Takes a clip let go over the tray back into it; whether it did.
    bool CheckInsert(JigsawClip* clip);
    void InsertClip(JigsawClip* clip);
    void ChangeRange(bool useRange);
    bool CanRange() const;
    void DropInRangeFresh(int dropIndex);

    bool IsUseRange() const { return isUseRange; }
    // The current list (edge list in edge mode) and the shown entries, slot 0 first.
    const JigsawIndexList& CurrentList() const { return isUseRange ? rangeIndexLst : clipIndexLst; }
    const std::vector<std::shared_ptr<JigsawScrollClip>>& ShowedClips() const {
        return showedClipLst;
    }
    JigsawScrollView* ClipScroll() const { return clipScroll; }
    bool IsEdgePiece(int index) const;
    // The shown clips are sliding to their slots.
    bool IsSliding() const { return moveCoro.IsRunning(); }

  protected:
    void Update(float dt) override;

  private:
    JigsawIndexList& currentList() { return isUseRange ? rangeIndexLst : clipIndexLst; }
    void initClipToScroll();
    void freshClipLstInScroll();
    void freshClipMove();
    JigsawClip* requestClip(int index);
    engine::Vec3 slotPosition(int slot) const;
    void moveClipAnimation(float duration);
    engine::Sequence moveClips(float duration);
    void changeRangeFreshLst();
    void mergeLinkedLst(JigsawIndexList& merged, const JigsawIndexList& fresh);
    JigsawIndexList edgeListOf(const JigsawIndexList& list) const;
    bool isScroll(int index) const;
    void freshEdgeSwitch();

    JigsawScrollView* clipScroll = nullptr;
    JigsawIndexList clipIndexLst;
    JigsawIndexList rangeIndexLst;
    bool isUseRange = false;
    IntRange side;
    std::vector<std::shared_ptr<JigsawScrollClip>> showedClipLst;
    int firstIndex = 0;
    engine::Vec3 scrollScale{1, 1, 1};
    engine::Vec3 scrollBias;
    int dropIndex = -1;
    engine::SequenceHandle moveCoro;
};

}  // namespace ZEPT
