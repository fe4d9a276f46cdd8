#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace engine {
class Image;
class Node;
class RectTransform;
class SkeletonGraphic;
class Text;
}  // namespace engine

namespace ZEPT {

struct JigsawViewData;

// One page of the gallery: the picture of `CurrentIndex` in its frame with its number, and under
// it what the player can do with it (the lock counter, the download bar, play or show). Pages
// are recycled as the gallery scrolls; every answer of a load checks that the page still shows
// the index it was asked for.
class PictureItem : public engine::Component {
  public:
    // What the page shows, by the first row of the state table that applies.
    enum class State { Empty, Locked, Next, Download, Play, Complete };
    using ShowEvent = std::function<void(PictureItem*, float delay)>;

    // Scene-configured parts.
    engine::Node* photoTrans = nullptr;  // the picture group: frame, preview, animation, number
    engine::Image* photoBg = nullptr;    // the frame
    std::vector<engine::SpritePtr> photoBgSprits;
    engine::Text* numText = nullptr;
    engine::Image* greyImage = nullptr;      // the preview, toned down
    engine::Node* animTrans = nullptr;       // holds the animated picture
    engine::Node* lockGo = nullptr;          // the lock badge, shown with the counter
    engine::Node* progressGo = nullptr;      // the lock counter
    engine::Image* progressImage = nullptr;  // its filled bar
    engine::Text* progressText = nullptr;
    engine::Node* downloadGo = nullptr;  // the download bar, a button
    engine::Image* downloadImage = nullptr;
    engine::Text* downloadText = nullptr;
    engine::Node* startBtnGo = nullptr;
    engine::Node* showBtnGo = nullptr;
    engine::Node* handGo = nullptr;
    // Width of the animated picture on the page, in canvas units.
    float animationWidth = 780;

    void Init(int index);
    int CurrentIndex() const { return currentIndex; }
    engine::Node* PhotoTrans() const { return photoTrans; }
    engine::RectTransform* RectTrans() const;
    void AddShowEvent(ShowEvent callback) { showEvents.push_back(std::move(callback)); }
    // Tweens the counter's bar to currentCnt / maxCount and writes "currentCnt/maxCount".
    void ChangeValue(int currentCnt, int maxCount, float time);
    // Tweens the alpha of the animated picture.
    void Fade(float alpha, float duration, float delay);
    void ResetFade();
    engine::Node* GetPieceFlyTrans() const { return progressGo; }
    void OnPlayBtnClick();
    void OnDownLoadingBtnClick();

    State GetState() const { return state; }
    // The counter's label while it shows, else empty.
    std::string ProgressLabel() const;
    bool IsDownloading() const { return isDownloading; }

  protected:
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    void reset();
    void loadDataStatusAsync();
    void showProgress(int count, int price);
    void showGrey();
    // Loads for this page's index, answering at once when already held; `done` runs only for an
    // answer that is for the page's index and not empty.
    void fetchPreviewSprite(std::function<void()> done);
    void fetchViewData(std::function<void()> done);
    void setHand();
    void setSkeleton();
    void returnSkeleton();
    void startDownloadAnim();
    void stopDownloadAnim();

    int currentIndex = -10;
    State state = State::Empty;
    engine::SpritePtr previewSprite;
    std::shared_ptr<const JigsawViewData> viewData;
    engine::SkeletonGraphic* skeletonGraphic = nullptr;
    std::vector<ShowEvent> showEvents;
    bool isDownloading = false;
    bool downloadTextLong = true;
    float downloadTextTime = 0;
};

}  // namespace ZEPT
