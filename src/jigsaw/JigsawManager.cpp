/*
 * Builds the jigsaw scene under one controller per world and gives other code static access to it.
 * Awake registers the controller and then assembles pools, camera, canvas, tray, transition, board
 * and data store, in that order. The static methods look the controller up on each call, follow
 * its pointers and fall back to a plain answer when a link is missing. Events and downloads belong
 * to the world instead, so they can be reached without a controller.
 */
#include "jigsaw/JigsawManager.h"

#include <string>
#include <type_traits>

#include "core/SceneInstances.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonPlayer.h"
#include "engine/ui/Image.h"
#include "jigsaw/content/JigsawDataController.h"
#include "jigsaw/content/JigsawDownloadCache.h"
#include "jigsaw/content/JigsawPiece.h"
#include "jigsaw/play/JigsawBoardController.h"
#include "jigsaw/play/JigsawCanvas.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawGameChangeAnim.h"
#include "jigsaw/play/JigsawPools.h"
#include "jigsaw/play/JigsawScrollController.h"
#include "jigsaw/play/JigsawSettings.h"
#include "jigsaw/play/JigsawTemplates.h"

namespace ZEPT {

namespace {

// The jigsaw game's static events, one set per world.
class JigsawEvents : public engine::System {
  public:
    // Tick is empty, so the phase orders no work; the system exists to tie the callbacks to the
    // world's lifetime.
    static constexpr engine::Phase kPhase = engine::Phase::Late;
    engine::Callbacks<> chaptersFresh;
    engine::Callbacks<> changeAnim;
    engine::Callbacks<> clipDropRight;
    engine::Callbacks<> clipGroupAdd;
    void Tick(engine::World&, float) override {}
};

// Finds the data store anew on each call and names the asking operation in the warning. Callers
// must handle null, each with its own fallback value.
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

// Registration comes before assembly, so Instance already finds this controller while its parts
// are being made. A second controller returns early: it builds nothing and its part pointers stay
// null.
void JigsawManager::Awake() {
    if (!GetWorld().Get<SceneInstances>().Register(*this)) {
        engine::Log::Error("JigsawManager: a second controller is not used");
        return;
    }
    assemble();
}

namespace {

// The component `T` of a new object made from template `name` under `parent`, renamed to
// `objectName` and left inactive; null (logged by the templates) without such a template.
template <class T>
T* instantiate(const std::string& name, engine::Node& parent, const char* objectName) {
    engine::Node* node = parent.GetWorld().Get<JigsawTemplates>().Instantiate(name, parent);
    if (!node) return nullptr;
    node->SetName(objectName);
    node->SetActive(false);
    T* component = node->GetComponent<T>();
    // The template exists but does not carry T; the caller gets null, just as it does for a
    // missing template, and must check for it.
    if (!component)
        engine::Log::Error(std::string("JigsawManager: template \"") + name +
                           "\" lacks its component");
    return component;
}

// A pool object under the controller whose members are made from template `name`.
template <class Pool>
Pool& makePool(engine::Node& controller, const char* objectName, const std::string& name) {
    // The pool's node is created in the world first and then moved under the controller.
    auto& pool = controller.GetWorld().CreateNode(objectName).template AddComponent<Pool>();
    pool.SetParent(controller);
    using Member = std::remove_pointer_t<decltype(pool.Request())>;
    // The member type comes from what Request returns; decltype only inspects the call and does
    // not run it. The name is captured by value because the pool keeps this function after
    // makePool has returned.
    pool.SetMake([name](engine::Node& parent) -> Member* {
        engine::Node* node = parent.GetWorld().Get<JigsawTemplates>().Instantiate(name, parent);
        return node ? node->GetComponent<Member>() : nullptr;
    });
    return pool;
}

}  // namespace

// The order matters: the canvas is initialised with the camera, the tray takes its scroll view
// from the canvas, and the download cache starts from an initialised store. Parts made from
// templates may be null, so each is checked before use, and a missing one does not stop the rest
// from being assembled.
void JigsawManager::assemble() {
    const JigsawBasicSettings& basic = JigsawSettings::Basic();
    engine::Node& self = GetNode();
    jigswaClipPool = &makePool<JigsawClipPool>(self, "_jigsaw_clip_pool", basic.ClipPrefab());
    // Prewarm needs the make function, which makePool has already set.
    jigswaClipPool->Prewarm(1);
    jigswaPiecePool = &makePool<JigsawPiecePool>(self, "_jigsaw_piece_pool", basic.PiecePrefab());
    jigswaPiecePool->Prewarm(1);

    jigsawCamera = instantiate<engine::Camera>(basic.CameraPrefab(), self, "_jigsaw_camera");
    // The board and the clips are picked through this camera.
    if (jigsawCamera) GetWorld().Get<engine::Gestures>().SetCamera(jigsawCamera);

    jigsawCanvas = instantiate<JigsawCanvas>(basic.CanvasPrefab(), self, "_jigsaw_canvas");
    if (jigsawCanvas) jigsawCanvas->Init(jigsawCamera, 25);
    engine::Node& scroll = self.CreateChild("_jigsaw_scroll", false);
    jigsawScrollController = &scroll.AddComponent<JigsawScrollController>();
    // Without a canvas the tray still exists but is given a null scroll view.
    jigsawScrollController->SetScroll(jigsawCanvas ? jigsawCanvas->ScrollView() : nullptr);

    jigsawGameChangeAnim = instantiate<JigsawGameChangeAnim>(basic.GameChangePrefab(), self,
                                                             "_jigsaw_game_change_anim");
    if (jigsawGameChangeAnim) jigsawGameChangeAnim->Init();

    jigsawBoardController =
        instantiate<JigsawBoardController>(basic.BoardPrefab(), self, "_jigsaw_board");
    if (jigsawBoardController) jigsawBoardController->AwakeInit();

    engine::Node& node = self.CreateChild("_jigsaw_data");
    // The pointer is set before Init runs, so static calls made from then on already find the
    // store.
    jigsawDataController = &node.AddComponent<JigsawDataController>();
    jigsawDataController->Init();
    GetWorld().Get<JigsawDownloadCache>().StartStore(*jigsawDataController);
    // Comes last because the flag is read from the store, which must be initialised by then.
    loadTutorialFlag();
}

engine::Camera* JigsawManager::JigsawCamera(engine::World& world) {
    JigsawManager* manager = Instance(world);
    return manager ? manager->jigsawCamera : nullptr;
}

namespace {

// Walks from controller to canvas to view pool and stops at the first null. One warning covers all
// three cases, and the request and return methods below then do nothing more.
JigsawViewPool* viewPool(engine::World& world) {
    JigsawManager* manager = JigsawManager::Instance(world);
    JigsawCanvas* canvas = manager ? manager->Canvas() : nullptr;
    JigsawViewPool* pool = canvas ? canvas->ViewPool() : nullptr;
    if (!pool) engine::Log::Warning("JigsawManager: no view pool");
    return pool;
}

}  // namespace

engine::Image* JigsawManager::RequestViewImage(engine::World& world,
                                               std::shared_ptr<engine::Sprite> sprite) {
    JigsawViewPool* pool = viewPool(world);
    engine::Image* image = pool ? pool->RequestImage() : nullptr;
    // With no pool or no image, the sprite passed in is simply released and the caller receives
    // null.
    if (image) image->sprite = std::move(sprite);
    return image;
}

engine::SkeletonGraphic* JigsawManager::RequestViewSkeleton(
    engine::World& world, std::shared_ptr<const engine::SkeletonData> data) {
    JigsawViewPool* pool = viewPool(world);
    engine::SkeletonGraphic* view = pool ? pool->RequestSkeleton() : nullptr;
    if (!view) return nullptr;
    // A pooled view may still hold the settings of its last use, so data, animation, loop and
    // freeze are all set again before Initialize.
    view->skeletonData = std::move(data);
    view->startingAnimation = "idle";
    view->startingLoop = true;
    view->freeze = false;
    view->Initialize();
    return view;
}

void JigsawManager::ReturnView(engine::World& world, engine::Image* image) {
    // Without a pool the view is not handed back anywhere; only the warning from viewPool is left.
    if (JigsawViewPool* pool = viewPool(world)) pool->ReturnImage(image);
}

void JigsawManager::ReturnView(engine::World& world, engine::SkeletonGraphic* skeleton) {
    if (JigsawViewPool* pool = viewPool(world)) pool->ReturnSkeleton(skeleton);
}

engine::Callbacks<>& JigsawManager::OnClipDropRight(engine::World& world) {
    return world.Get<JigsawEvents>().clipDropRight;
}

engine::Callbacks<>& JigsawManager::OnClipGroupAdd(engine::World& world) {
    return world.Get<JigsawEvents>().clipGroupAdd;
}

int JigsawManager::GetJigsawCount(engine::World& world) {
    auto* data = store(world, "GetJigsawCount");
    // The fallback is the store's default count rather than 0, unlike the finished count below.
    return data ? data->GetDataCount() : JigsawDataController::defaultDataCount;
}

bool JigsawManager::IsJigsawComplete(engine::World& world, int index) {
    auto* data = store(world, "IsJigsawComplete");
    // A missing store counts as not complete, so callers never see a picture as finished by
    // mistake of a missing controller.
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
    // Picture indices start at 0 and chapter numbers at 1, so picture 0 reads chapter 1.
    const JigsawChapterData* entry = data ? data->GetChapterData(index + 1) : nullptr;
    return entry ? entry->*field : std::string();
}

}  // namespace

// Only the address depends on the store. The request goes to the cache even when that address is
// empty, so the cache is what answers the callback in either case.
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

// This and the next two queries ask the cache by picture index alone and need neither controller
// nor store.
float JigsawManager::GetDownLoadProgress(engine::World& world, int index) {
    return world.Get<JigsawDownloadCache>().GetDownLoadProgress(index);
}

bool JigsawManager::IsDownLoading(engine::World& world, int index) {
    return world.Get<JigsawDownloadCache>().IsDownLoading(index);
}

bool JigsawManager::HasJigsawCache(engine::World& world, int index) {
    return world.Get<JigsawDownloadCache>().HasJigsawCache(index);
}

// Both callbacks are handed over to the transition, which runs them later. Code after this call
// must therefore not count on either having run, although both have when there is no transition
// screen.
void JigsawManager::ChangeAnim(engine::World& world, std::function<void()> middleCallback,
                               std::function<void()> endCallback) {
    JigsawManager* manager = Instance(world);
    if (manager && manager->jigsawGameChangeAnim) {
        manager->jigsawGameChangeAnim->DoAnim(std::move(middleCallback), std::move(endCallback));
        return;
    }
    engine::Log::Warning("JigsawManager.ChangeAnim: no transition screen");
    // The fallback keeps the usual order, middle before end, and skips empty callbacks, since
    // calling an empty std::function throws.
    if (middleCallback) middleCallback();
    if (endCallback) endCallback();
}

engine::Callbacks<>& JigsawManager::OnChangeAnimAction(engine::World& world) {
    return world.Get<JigsawEvents>().changeAnim;
}

engine::Callbacks<>& JigsawManager::OnJigsawChaptersFreshAction(engine::World& world) {
    return world.Get<JigsawEvents>().chaptersFresh;
}

// Goes through the same accessor that listeners subscribe with, so both sides use the one callback
// list of this world.
void JigsawManager::RaiseJigsawChaptersFresh(engine::World& world) {
    OnJigsawChaptersFreshAction(world).Invoke();
}

}  // namespace ZEPT
