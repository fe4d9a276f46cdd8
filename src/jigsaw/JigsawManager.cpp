#include "jigsaw/JigsawManager.h"

#include <string>

#include "core/SceneInstances.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "jigsaw/content/JigsawDataController.h"
#include "jigsaw/content/JigsawDiceInGameData.h"
#include "jigsaw/content/JigsawDownloadCache.h"
#include "jigsaw/content/JigsawPieceReceiver.h"
#include "jigsaw/play/JigsawGameChangeAnim.h"

namespace ZEPT {

namespace {

// The jigsaw game's static events, one set per world.
class JigsawEvents : public engine::System {
  public:
    static constexpr engine::Phase kPhase = engine::Phase::Late;
    engine::Callbacks<> chaptersFresh;
    engine::Callbacks<> changeAnim;
    void Tick(engine::World&, float) override {}
};

JigsawDataController* store(engine::World& world, const char* operation) {
    JigsawManager* manager = JigsawManager::Instance(world);
    JigsawDataController* data = manager ? manager->DataController() : nullptr;
    if (!data)
        engine::Log::Warning(std::string("JigsawManager.") + operation + ": no jigsaw store");
    return data;
}

}  // namespace

JigsawManager* JigsawManager::Instance(engine::World& world) {
    return world.Get<SceneInstances>().Get<JigsawManager>();
}

void JigsawManager::Awake() {
    if (!GetWorld().Get<SceneInstances>().Register(*this)) {
        engine::Log::Error("JigsawManager: a second controller is not used");
        return;
    }
    makeGameChangeAnim();
    engine::Node& node = GetNode().CreateChild("_jigsaw_data");
    jigsawDataController = &node.AddComponent<JigsawDataController>();
    jigsawDataController->Init();
    GetWorld().Get<JigsawDownloadCache>().StartStore(*jigsawDataController);
}

void JigsawManager::makeGameChangeAnim() {
    // Above every other canvas, so the fade covers the menu, the dice screens and their popups.
    constexpr int kSortingOrder = 1000;
    // The background's light cream: a soft wash rather than a flash to black.
    const engine::Color kCover = engine::Color::FromHex("#FFF4E6");

    engine::Node& node = GetNode().CreateChild("_jigsaw_game_change_anim");
    node.AddComponent<engine::RectTransform>();
    node.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    node.AddComponent<engine::CanvasGroup>();
    engine::Node& cover = node.CreateChild("Cover");
    cover.AddComponent<engine::RectTransform>().Stretch();
    // A ray-cast target over the whole screen: touches stop here while the fade runs.
    cover.AddComponent<engine::Image>().color = kCover;
    jigsawGameChangeAnim = &node.AddComponent<JigsawGameChangeAnim>();
    jigsawGameChangeAnim->Init();
}

int JigsawManager::GetJigsawCount(engine::World& world) {
    auto* data = store(world, "GetJigsawCount");
    return data ? data->GetDataCount() : JigsawDataController::defaultDataCount;
}

bool JigsawManager::IsJigsawComplete(engine::World& world, int index) {
    auto* data = store(world, "IsJigsawComplete");
    return data && data->IsPicAlreadyComplete(index);
}

bool JigsawManager::IsJigsawAllComplete(engine::World& world) {
    auto* data = store(world, "IsJigsawAllComplete");
    return data && data->IsPicAllComplete();
}

int JigsawManager::GetJigsawFinishCount(engine::World& world) {
    auto* data = store(world, "GetJigsawFinishCount");
    return data ? data->GetPicFinishCount() : 0;
}

namespace {

// The catalogue's address of picture `index`: its entry's package or preview URL.
std::string chapterUrl(engine::World& world, int index, std::string JigsawChapterData::*field) {
    JigsawManager* manager = JigsawManager::Instance(world);
    JigsawDataController* data = manager ? manager->DataController() : nullptr;
    const JigsawChapterData* entry = data ? data->GetChapterData(index + 1) : nullptr;
    return entry ? entry->*field : std::string();
}

}  // namespace

void JigsawManager::FetchViewData(
    engine::World& world, int index,
    std::function<void(std::shared_ptr<const JigsawViewData>)> callback) {
    world.Get<JigsawDownloadCache>().FetchViewData(
        index, chapterUrl(world, index, &JigsawChapterData::androidAsset), std::move(callback));
}

void JigsawManager::FetchPreviewImage(
    engine::World& world, int index,
    std::function<void(int, std::shared_ptr<engine::Sprite>)> callback) {
    world.Get<JigsawDownloadCache>().FetchPreviewImage(
        index, chapterUrl(world, index, &JigsawChapterData::previewImage), std::move(callback));
}

float JigsawManager::GetDownLoadProgress(engine::World& world, int index) {
    return world.Get<JigsawDownloadCache>().GetDownLoadProgress(index);
}

bool JigsawManager::HasJigsawCache(engine::World& world, int index) {
    return world.Get<JigsawDownloadCache>().HasJigsawCache(index);
}

bool JigsawManager::CanShowPieceInGame(engine::World&, int) {
    return false;
}

int JigsawManager::GetGamePieceCount(engine::World& world) {
    return world.Get<JigsawDiceInGameData>().Collected();
}

void JigsawManager::SetPieceReceiver(engine::World& world, JigsawPieceReceiver* receiver) {
    world.Get<JigsawDiceInGameData>().SetPieceReceiver(receiver);
}

void JigsawManager::ChangeAnim(engine::World& world, std::function<void()> middleCallback,
                               std::function<void()> endCallback) {
    JigsawManager* manager = Instance(world);
    if (manager && manager->jigsawGameChangeAnim) {
        manager->jigsawGameChangeAnim->DoAnim(std::move(middleCallback), std::move(endCallback));
        return;
    }
    engine::Log::Warning("JigsawManager.ChangeAnim: no transition screen");
    if (middleCallback) middleCallback();
    if (endCallback) endCallback();
}

engine::Callbacks<>& JigsawManager::OnChangeAnimAction(engine::World& world) {
    return world.Get<JigsawEvents>().changeAnim;
}

engine::Callbacks<>& JigsawManager::OnJigsawChaptersFreshAction(engine::World& world) {
    return world.Get<JigsawEvents>().chaptersFresh;
}

void JigsawManager::RaiseJigsawChaptersFresh(engine::World& world) {
    OnJigsawChaptersFreshAction(world).Invoke();
}

}  // namespace ZEPT
