#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/Callbacks.h"

namespace engine {
struct Sprite;
}

namespace ZEPT {

class JigsawDataController;
class JigsawGameChangeAnim;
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
    static bool HasJigsawCache(engine::World& world, int index);

    // Piece earning in the dice game, as far as it is built: no piece is offered yet, and the
    // game's count is what the board collected.
    static bool CanShowPieceInGame(engine::World& world, int score);
    static int GetGamePieceCount(engine::World& world);
    // The in-game screen's counter of collected pieces.
    static void SetPieceReceiver(engine::World& world, JigsawPieceReceiver* receiver);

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

  protected:
    void Awake() override;

  private:
    void makeGameChangeAnim();

    JigsawGameChangeAnim* jigsawGameChangeAnim = nullptr;
    JigsawDataController* jigsawDataController = nullptr;
};

}  // namespace ZEPT
