#pragma once
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/Callbacks.h"

namespace ZEPT {

class JigsawDataController;

// The jigsaw game controller. So far it owns the catalogue and progress store (made on its child
// "_jigsaw_data" when the controller wakes, and initialised once) and carries the static
// operations other screens use to reach the store.
//
// The download forwarders (FetchViewData, FetchPreviewImage, GetDownLoadProgress,
// HasJigsawCache) go with the store forwarders below, in the same form: static, taking the world,
// forwarding to DataController().
class JigsawManager : public engine::Component {
  public:
    // The world's controller: the first one created; null before that.
    static JigsawManager* Instance(engine::World& world);

    JigsawDataController* DataController() const { return jigsawDataController; }

    // Store forwarders. Without a controller or before its store is made they log a warning and
    // answer as an empty store would.
    static int GetJigsawCount(engine::World& world);
    static bool IsJigsawComplete(engine::World& world, int index);
    static bool IsJigsawAllComplete(engine::World& world);
    static int GetJigsawFinishCount(engine::World& world);

    // Raised after each catalogue refresh; kept by the world, so listeners may subscribe before
    // the controller exists.
    static engine::Callbacks<>& OnJigsawChaptersFreshAction(engine::World& world);
    static void RaiseJigsawChaptersFresh(engine::World& world);

  protected:
    void Awake() override;

  private:
    JigsawDataController* jigsawDataController = nullptr;
};

}  // namespace ZEPT
