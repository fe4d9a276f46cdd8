#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/Callbacks.h"
#include "jigsaw/content/JigsawProgressData.h"
#include "jigsaw/play/JigsawClipGroup.h"

namespace engine {
class Camera;
class SkeletonData;
class Image;
class SkeletonGraphic;
struct Sprite;
class Texture;
}  // namespace engine

namespace ZEPT {

class JigsawBoardController;
class JigsawCanvas;
class JigsawClip;
class JigsawClipPool;
class JigsawDataController;
class JigsawGameChangeAnim;
class JigsawPiece;
struct JigsawScrollClip;
class JigsawPiecePool;
class JigsawScrollController;
struct JigsawProgressData;
class JigsawPieceReceiver;
struct JigsawViewData;

// The jigsaw game controller. So far it owns the transition screen (its child
// "_jigsaw_game_change_anim", an overlay drawn over every other canvas) and the catalogue and
// progress store (its child "_jigsaw_data", initialised once, then handed to the world's download
// cache to start the catalogue refresh and prefetch), and carries the static operations other
// screens use to reach the store, the downloads and the transition. Every static operation takes
// the world whose controller it reaches.
class JigsawManager : public engine::Component {
  public:
    // The world's controller: the first one created; null before that.
    static JigsawManager* Instance(engine::World& world);

    JigsawDataController* DataController() const { return jigsawDataController; }
    JigsawGameChangeAnim* GameChangeAnim() const { return jigsawGameChangeAnim; }

    // Store forwarders. Without a controller or before its store is made they log a warning and
    // answer as an empty store would.
    static int GetJigsawCount(engine::World& world);
    static bool IsJigsawComplete(engine::World& world, int index);
    static bool IsJigsawAllComplete(engine::World& world);
    static int GetJigsawFinishCount(engine::World& world);

    // Download forwarders, to the world's JigsawDownloadCache with the store's catalogue
    // addresses of the picture (none without a store). The view callback gets null on failure,
    // the preview callback (index, sprite), or (-1, null) on failure.
    static void FetchViewData(engine::World& world, int index,
                              std::function<void(std::shared_ptr<const JigsawViewData>)> callback);
    static void FetchPreviewImage(
        engine::World& world, int index,
        std::function<void(int, std::shared_ptr<engine::Sprite>)> callback);
    static float GetDownLoadProgress(engine::World& world, int index);
    static bool IsDownLoading(engine::World& world, int index);
    static bool HasJigsawCache(engine::World& world, int index);

    // Piece earning, forwarded to JigsawPieceCalculator (JigsawManagerPieces.cpp).
    static int GetHomePieceCount(engine::World& world);
    static int GetGamePieceCount(engine::World& world);
    static bool NeedGamePieceMerge(engine::World& world);
    static void MergeGamePieceToHome(engine::World& world);
    // The number of unlocked pictures, as the piece counters store it.
    static int GetCurrentPieceLockIndex(engine::World& world);
    static int GetPieceUnlockNeed(engine::World& world, int index);
    static void MarkGamePieceMergeStatus(engine::World& world);
    // Spends the home stock on unlocks against the catalogue's count.
    static void FreshPieceLockStatus(engine::World& world);
    static bool CanShowPieceInGame(engine::World& world, int score);
    static void CollectGamePiece(engine::World& world, int add);
    static void CalculateNextPieceScore(engine::World& world, int curreScore);
    // The number of pictures the gallery shows: the unlocked ones and up to five locked ones.
    static int GetCanShowJigsawCount(engine::World& world);
    static bool IsJigsawUnlock(engine::World& world, int index);
    static bool IsJigawAllUnlock(engine::World& world);
    // The in-game screen's counter of collected pieces, where collected markers fly.
    static void SetPieceReceiver(engine::World& world, JigsawPieceReceiver* receiver);
    // Flies a collected marker to the receiver, which counts it on arrival; the marker goes back
    // to the pool and `callback` runs then (at once without a receiver).
    static void FlyReceive(engine::World& world, JigsawPiece* piece,
                           std::function<void()> callback);
    // Piece markers of the dice game, from the controller's pool; null (logged) without one.
    static JigsawPiece* RequestJigsawPiece(engine::World& world);
    static void ReturnPiece(engine::World& world, JigsawPiece* piece);

    // The full-screen fade between the two games: `middleCallback` runs when the screen is
    // covered, `endCallback` when the fade-out has ended. Without a controller it logs a warning
    // and runs both at once, so the game never waits on a fade that cannot run.
    static void ChangeAnim(engine::World& world, std::function<void()> middleCallback,
                           std::function<void()> endCallback = {});
    // Raised when a transition's fade-in starts.
    static engine::Callbacks<>& OnChangeAnimAction(engine::World& world);

    // Raised after each catalogue refresh; kept by the world, so listeners may subscribe before
    // the controller exists.
    static engine::Callbacks<>& OnJigsawChaptersFreshAction(engine::World& world);
    static void RaiseJigsawChaptersFresh(engine::World& world);

    // --- scene assembly, clips, joining (jigsaw-clips) ---
    // Raised when a clip or a group snaps into its place, and when a clip joins a group.
    static engine::Callbacks<>& OnClipDropRight(engine::World& world);
    static engine::Callbacks<>& OnClipGroupAdd(engine::World& world);
    static engine::Camera* JigsawCamera(engine::World& world);
    // Picture views from the canvas's view pool: an image showing `sprite`; an animated picture
    // set to `data`, looping "idle" from its start.
    static engine::Image* RequestViewImage(engine::World& world,
                                           std::shared_ptr<engine::Sprite> sprite);
    static engine::SkeletonGraphic* RequestViewSkeleton(
        engine::World& world, std::shared_ptr<const engine::SkeletonData> data);
    static void ReturnView(engine::World& world, engine::Image* image);
    static void ReturnView(engine::World& world, engine::SkeletonGraphic* skeleton);

    JigsawCanvas* Canvas() const { return jigsawCanvas; }
    JigsawBoardController* BoardController() const { return jigsawBoardController; }
    JigsawScrollController* ScrollController() const { return jigsawScrollController; }
    JigsawClipPool* ClipPool() const { return jigswaClipPool; }
    const std::vector<JigsawClip*>& AllClips() const { return allclipLst; }
    // The clip at grid cell (x, y); null outside the grid or while no picture is built.
    JigsawClip* ClipAt(int x, int y) const;
    const std::map<int, std::unique_ptr<JigsawClipGroup>>& ClipGroups() const {
        return clipGroupDic;
    }

    // Cuts the current picture into clips from `record` (statuses, rotations, groups).
    void generateClips(JigsawProgressData& record);
    // Gives every clip back to the pool and forgets the clips and groups.
    void Recycle();

    // Joining after a drop that did not snap, and the highlight after one that did.
    void checkToGroup(JigsawClip* clip);
    void checkToGroup(JigsawClipGroup* clipGroup);
    void mergeToGroup(JigsawClip* centerClip, JigsawClip* mergeClip, engine::Vec2 movePos);
    std::vector<JigsawClip*> getRangeClipLst(int x, int y) const;
    std::vector<JigsawClip*> getRangeCompleteLst(const JigsawClip* clip) const;
    engine::Vec2 GetAimPositionByRotate(int x, int y, int rotateCnt) const;
    void completeHighLight(JigsawClip* clip);
    void completeHighLight(JigsawClipGroup* clipGroup);
    // Dims every completed clip while `clip` (a completed one) is dragged across.
    void BlackLightComplete(JigsawClip* clip);
    float BlackLightValue() const { return blackLightValue; }

    static constexpr float GroupRateBias = 0.2f;
    static constexpr float minBlackLight = -0.15f;
    float ClipSize = 0;
    engine::Vec2 positionBias;

  protected:
    void Update(float dt) override;

  private:
    void assemble();
    std::shared_ptr<engine::Texture> pictureTexture() const;
    void highLightRings(std::vector<JigsawClip*> ring);
    void updateCompleteBlackValue(float dt);
    void clearBlackLight();

    JigsawClipPool* jigswaClipPool = nullptr;
    JigsawPiecePool* jigswaPiecePool = nullptr;
    engine::Camera* jigsawCamera = nullptr;
    JigsawCanvas* jigsawCanvas = nullptr;
    JigsawScrollController* jigsawScrollController = nullptr;
    JigsawBoardController* jigsawBoardController = nullptr;
    std::vector<JigsawClip*> allclipLst;
    std::vector<std::vector<JigsawClip*>> clipArray;  // [column][row]
    std::map<int, std::unique_ptr<JigsawClipGroup>> clipGroupDic;
    // Groups merged away or replaced; kept until the picture is recycled, as callers may still
    // hold them.
    std::vector<std::unique_ptr<JigsawClipGroup>> retiredGroups;
    JigsawClip* blackDragClip = nullptr;
    std::vector<JigsawClip*> blackCompleteClipLst;
    float blackLightValue = 0;
    // --- end of jigsaw-clips block ---

  public:
    // --- game flow (jigsaw-play) ---
    // Offset of a clip held out of the tray, in cell sizes.
    static constexpr float ClipBiasRate = 0.6f;
    // Listeners receive (status, picture index); completion also the play time in seconds.
    using StatusEvent = engine::Callbacks<const std::string&, int>;
    using OpenCallback = std::function<void(const std::string& openStatus)>;

    // A picture is open or being opened; every open and close checks it.
    static bool IsGameStart(engine::World& world);
    // Opens a loaded picture behind the transition. A picture whose image is not loaded is
    // refused: the network-issue popup shows and nothing changes.
    static void GameOpen(engine::World& world, int index, OpenCallback beforeOpen = {},
                         OpenCallback initOpen = {}, OpenCallback afterOpen = {});
    static void GameClose(engine::World& world, const std::string& closeStatus);
    static void GameRestart(engine::World& world, int index);
    static void GameToNext(engine::World& world, int index);
    static void StartByIndex(engine::World& world, int index, const std::string& closeStatus,
                             int currentIndex);
    static void JumpToGame(engine::World& world, const std::string& closeStatus);
    static void NoPiecePopShow(engine::World& world, const std::string& closeStatus);
    // The transition with the load of picture `index` while the screen is covered.
    static void ChangeAnimWithJigsawViewLoad(engine::World& world, int index,
                                             std::function<void()> middleCallback,
                                             std::function<void()> endCallback);
    static void EndTutorial(engine::World& world);
    static bool NeedTutorial(engine::World& world);
    // The first picture after `preIndex` that is not complete, locked or not; -1 when none.
    static int GetNextNoCompleteJigsawIndex(engine::World& world, int preIndex);

    static StatusEvent& OnJigsawOpenBefore(engine::World& world);
    static StatusEvent& OnJigsawOpenInit(engine::World& world);
    static StatusEvent& OnJigsawOpenAfter(engine::World& world);
    static StatusEvent& OnJigsawCloseBefore(engine::World& world);
    static StatusEvent& OnJigsawCloseInit(engine::World& world);
    static StatusEvent& OnJigsawCloseAfter(engine::World& world);
    static engine::Callbacks<const std::string&, int, float>& OnJigsawComplete(
        engine::World& world);
    static engine::Callbacks<>& OnPopDropShowAction(engine::World& world);
    static engine::Callbacks<>& OnPopRaiseHideAction(engine::World& world);

    // The clip of a piece; null (with an error) outside the picture.
    JigsawClip* Request(int index);
    ClipStatus GetClipStatusByIndex(int index) const;
    std::shared_ptr<JigsawScrollClip> GetScrollClip(const JigsawClip* clip) const;
    void OutScroll(JigsawScrollClip* scrollClip);
    // The player let go of a clip (after a drag on the board or out of the tray, or a turn).
    void DropClip(JigsawClip* clip);
    void TutorialDrop(JigsawClip* clip);
    void OnClipStatusChange(int index);
    void FreshBoardOrder();
    int RestClipNumber() const { return restClipNumber; }
    // Reads the tutorial flag from the store; once, at assembly.
    void loadTutorialFlag();

    // Raised by the tray when its edge list runs empty.
    engine::Callbacks<> OnRangeEmptyAction;

  private:
    void generate(JigsawProgressData& record);
    void tutorialGenerate(JigsawProgressData& record);
    void fillTrayAndBoard(JigsawProgressData& record, const std::vector<int>& trayList,
                          const std::vector<JigsawClipProgressData>& boardList);
    void showScene();
    void hideScene();
    void build(JigsawProgressData& record, bool allowTutorial);
    // The end of every open: the tray follows its strip and the completion check runs.
    void openEnd();
    void checkComplete(JigsawClip* lastClip);
    void onPlaced(JigsawClip* clip, bool snapped);
    std::vector<int> randomSort(const std::vector<int>& list);

    int restClipNumber = 0;
    int jigsaw_tutorial = 0;
    // --- end of jigsaw-play block ---

  public:
  protected:
    void Awake() override;

  private:
    JigsawGameChangeAnim* jigsawGameChangeAnim = nullptr;
    JigsawDataController* jigsawDataController = nullptr;
};

}  // namespace ZEPT
