#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "jigsaw/content/PictureItem.h"

namespace engine {
class Node;
class RectTransform;
class ScrollRect;
class Tween;
}  // namespace engine

namespace ZEPT {

// The gallery: a sideways scroll view with one page per picture the player may see, drawn by
// five recycled pages over recycled background and strip tiles. Content x runs from 0 (picture
// 0 at the view's left edge) down to view width - content width, with up to `kOverscroll` units
// past either end while the finger pulls. A drag let go settles on a page: the nearest one, or
// the next in the flick's direction after a quick flick; the wheel and the arrow keys move one
// page.
class GalleryScroll : public engine::Component {
  public:
    static constexpr float picWidth = 1080;
    static constexpr float kOverscroll = 200;
    static constexpr int kPageCount = 5;

    // Scene-configured: the view (the scroll rect's node) and its content, under which the
    // tiles' and pages' parents lie; the tile and page makers.
    engine::ScrollRect* scrollRect = nullptr;
    engine::RectTransform* content = nullptr;
    engine::Node* bgParent = nullptr;
    engine::Node* specialParent = nullptr;
    engine::Node* picParent = nullptr;
    engine::Node* commingSoonGo = nullptr;
    float bgWidth = 1080;
    float specialWidth = 2160;
    std::function<engine::Node&(engine::Node& parent)> makeBgTile;
    std::function<engine::Node&(engine::Node& parent)> makeSpecialTile;
    std::function<PictureItem&(engine::Node& parent)> makePage;
    // Seconds a page change takes when let go, on the wheel or on a key.
    float settleTime = 0.28f;
    // Content units per second above which a let-go drag counts as a flick.
    float flickSpeed = 900;

    void Init();
    // The open callback every page gets (the menu's OnJigsawShow).
    void SetShowEvent(PictureItem::ShowEvent callback) { showEvent = std::move(callback); }
    void OnScrollChange();
    void FreshItems();
    // The catalogue changed: the content size again, and the pages whose picture changed.
    void Refresh();
    void FreshAt(int index);
    PictureItem* GetPictureItem(int index) const;
    // Puts a lifted page back under the gallery at its index's place.
    void ReTurnPic(PictureItem* item);

    // Moves to a page (clamped to the pages shown) over `settleTime`.
    void ScrollToPage(int page);
    // The page the gallery shows or is settling on.
    int TargetPage() const { return targetPage; }
    bool IsSettling() const;
    float ContentWidth() const { return contentWidth; }
    float ContentX() const;
    const std::vector<PictureItem*>& Pages() const { return picItemLst; }

  protected:
    void Update(float dt) override;

  private:
    void freshContentSize();
    float viewWidth() const;
    // Clamps and writes back the content's x; returns the view's left edge in content units.
    float clampContent();
    void moveTiles(float x);
    void shiftPages(float x);
    void initPages(bool all);
    void placePage(PictureItem* page, int index);
    int nearestPage() const;
    int lastPage() const;
    void stopSettle();
    void onBeginDrag();
    void onEndDrag();
    void readDesktopKeys();

    std::vector<engine::Node*> bgItemLst;
    std::vector<engine::Node*> specialItemLst;
    std::vector<PictureItem*> picItemLst;
    PictureItem::ShowEvent showEvent;
    float bgMarkX = 0;
    float speciaMarkX = 0;
    int picIndex = -2;
    float contentWidth = 0;
    int targetPage = 0;
    engine::Weak<engine::Tween> settleTween;
    int dragStartPage = 0;
    float lastX = 0;
    float dragVelocity = 0;
};

}  // namespace ZEPT
