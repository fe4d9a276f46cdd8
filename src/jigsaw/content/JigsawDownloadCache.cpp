/*
 * Serves the jigsaw store's packages, preview images and catalogue through handlers that share one
 * context. A fetch finds or makes the handler for its index and passes the callback on, while Tick
 * moves network work and dispatched results forward each frame. StartStore refreshes the catalogue
 * and starts a chain of package prefetches, each finished one starting the next. Configure has to
 * come first for anything to load; a store start requested earlier is remembered and run at its
 * end.
 */
#include "jigsaw/content/JigsawDownloadCache.h"

#include "engine/core/Log.h"
#include "jigsaw/content/JigsawDataController.h"
#include "jigsaw/content/JigsawDataCreator.h"

namespace ZEPT {
namespace {

constexpr const char* kNotConfigured = "JigsawDownloadCache: not configured, nothing can load";

}  // namespace

JigsawDownloadCache::~JigsawDownloadCache() {
    // Handlers cancel their requests on the client, so they go first.
    chapterList_.reset();
    previewHandlers_.clear();
    assetsHandlers_.clear();
}

void JigsawDownloadCache::Configure(const engine::Settings& settings,
                                    const engine::AppFolders& folders,
                                    const engine::DeviceInfo& device) {
    // A second call changes nothing: the client, folders and settings of the first stay in use.
    if (context_) {
        engine::Log::Warning("JigsawDownloadCache: already configured");
        return;
    }
    engine::HttpSettings bounds;
    bounds.maxBodyBytes = settings.maxDownloadBytes;
    bounds.minAverageBytesPerSecond = settings.minDownloadBytesPerSecond;
    bounds.caCertificateFile = settings.caCertificateFile;
    http_ = std::make_unique<engine::HttpClient>(bounds);
    // The client is made before the context because the context is built from it.
    context_.emplace(JigsawContentContext{
        *http_, dispatcher_, FileUtils(folders.CacheDir(), folders.BuiltinDir()),
        UrlLocator(settings.contentServerBaseUrl, device.appVersion, device.uniqueIdentifier),
        DataDecrypt(settings.scramblingKey),
        engine::ImageLimits{static_cast<int>(settings.maxImageSide)}});
    context_->files.RemoveDownloadLeftovers();
    if (storeWaiting_) startStore();
}

void JigsawDownloadCache::Tick(engine::World& world, float dt) {
    // Before Configure there is no client to poll and no handler that could have queued work.
    if (!http_) return;
    http_->Poll();
    dispatcher_.Tick(world, dt);
}

JigsawAssetsBundleHandler* JigsawDownloadCache::assetsHandler(int index,
                                                              const std::string& webUrl) {
    engine::Log::Info(" FetchViewData " + std::to_string(index));
    if (!context_) {
        engine::Log::Warning(kNotConfigured);
        return nullptr;
    }
    // The lookup adds an empty slot for a new index, which is filled just below; later requests
    // get the same handler.
    auto& handler = assetsHandlers_[index];
    if (!handler) {
        std::string id = JigsawDataCreator::IndexToId(index);
        bool builtIn = JigsawDataCreator::IsAssetsInStreamingAssetsPath(id);
        handler =
            std::make_unique<JigsawAssetsBundleHandler>(*context_, index, id, webUrl, builtIn);
    }
    return handler.get();
}

void JigsawDownloadCache::FetchViewData(int index, const std::string& webUrl,
                                        ViewCallback callback) {
    JigsawAssetsBundleHandler* h = assetsHandler(index, webUrl);
    if (!h) {
        if (callback) callback(nullptr);
        return;
    }
    // The other pictures' textures are let go before this one is requested, so the cache does not
    // hold the old set while the new one is decoded.
    ReleaseViewData(index);
    h->FetchView(std::move(callback));
}

// The default of -1 matches no picture index, so it releases them all.
void JigsawDownloadCache::ReleaseViewData(int except) {
    for (auto& [index, handler] : assetsHandlers_)
        if (index != except) handler->ReleaseView();
}

void JigsawDownloadCache::FetchPreviewImage(int index, const std::string& webUrl,
                                            PreviewCallback callback) {
    if (!context_) {
        engine::Log::Warning(kNotConfigured);
        if (callback) callback(-1, nullptr);
        return;
    }
    auto& handler = previewHandlers_[index];
    if (!handler) {
        std::string id = JigsawDataCreator::IndexToId(index);
        bool builtIn = JigsawDataCreator::IsAssetsInStreamingAssetsPath(id);
        handler =
            std::make_unique<JigsawPreviewImageHandler>(*context_, index, id, webUrl, builtIn);
    }
    JigsawPreviewImageHandler* h = handler.get();
    // The raw pointer stays good because preview handlers are not removed from the map before the
    // destructor. Success is judged by whether the handler has a sprite once its fetch has
    // finished.
    h->Fetch([h, callback] {
        if (!callback) return;
        if (h->Sprite)
            callback(h->Index, h->Sprite);
        else
            callback(-1, nullptr);
    });
}

float JigsawDownloadCache::GetDownLoadProgress(int index) const {
    // A plain lookup that makes no handler: a picture not yet requested reports 0.
    const JigsawAssetsBundleHandler* h = AssetsHandler(index);
    return h ? h->GetRequestProgress() : 0.0f;
}

bool JigsawDownloadCache::IsDownLoading(int index) const {
    const JigsawAssetsBundleHandler* h = AssetsHandler(index);
    return h && h->IsDownLoading();
}

// Looks for a cached file first, then in the list of shipped names. Index 0 is "jigsaw_001", which
// ships with the app, so it is true even before Configure; index 10 is "jigsaw_011" and needs a
// cached file.
bool JigsawDownloadCache::HasJigsawCache(int index) const {
    std::string id = JigsawDataCreator::IndexToId(index);
    if (context_) {
        std::string path = context_->files.CachePath(id);
        if (FileUtils::HasCacheByPath(path)) {
            engine::Log::Info(id + " HasJigsawCache at " + path);
            return true;
        }
    }
    bool builtIn = JigsawDataCreator::IsAssetsInStreamingAssetsPath(id);
    engine::Log::Info(id + " IsAssetsInStreamingAssetsPath at " + (builtIn ? "True" : "False"));
    return builtIn;
}

void JigsawDownloadCache::RefreshChapterList(ChapterListCallback done) {
    // Here `done` is not called at all, unlike the picture fetches, which report their failure
    // through the callback.
    if (!context_) {
        engine::Log::Warning(kNotConfigured);
        return;
    }
    auto list = std::make_shared<JigsawChapterListHandler>(*context_);
    // Takes the place of the previous request's handler, so the cache keeps only the latest one.
    chapterList_ = list;
    // The callback is handed to the handler itself, so a shared pointer in it could keep the
    // handler alive for good. The weak one also skips `done` when the handler has already gone.
    std::weak_ptr<JigsawChapterListHandler> weak = list;
    list->Fetch([weak, done] {
        if (auto l = weak.lock(); l && done) done(*l);
    });
}

void JigsawDownloadCache::StartStore(JigsawDataController& store) {
    store_ = &store;
    storeWaiting_ = !context_;
    if (context_) startStore();
}

void JigsawDownloadCache::startStore() {
    storeWaiting_ = false;
    // The store is held weakly and may have gone between StartStore and Configure; then nothing is
    // started.
    JigsawDataController* store = store_.Get();
    if (!store) return;
    RefreshChapterList([this](const JigsawChapterListHandler& list) { applyChapterList(list); });
    nextPrefetch_ = 0;
    prefetchNext();
}

void JigsawDownloadCache::prefetchNext() {
    JigsawDataController* store = store_.Get();
    while (store && nextPrefetch_ < jigsawStreamCount) {
        // Advanced before the request, so the completion callback goes on with the following
        // picture, even if it runs at once.
        int i = nextPrefetch_++;
        // Chapter numbers count from 1 and handler indexes from 0: i = 0 reads chapter 1 for the
        // package "jigsaw_001".
        const JigsawChapterData* entry = store->GetChapterData(i + 1);
        JigsawAssetsBundleHandler* h = assetsHandler(i, entry ? entry->androidAsset : "");
        // Loaded packages are passed over in the loop; the first one that still needs work is
        // requested and ends this call.
        if (!h || h->IsLoaded()) continue;
        h->Prefetch([this] { prefetchNext(); });
        return;
    }
}

void JigsawDownloadCache::applyChapterList(const JigsawChapterListHandler& list) {
    JigsawDataController* store = store_.Get();
    std::vector<JigsawChapterData> entries = list.OrderedEntries();
    // An empty result, as from a failed refresh, leaves the store's present catalogue alone.
    if (!store || entries.empty()) return;
    store->FreshChapterList(entries);
    int count = JigsawDataController::GetDataCount();
    for (int i = 0; i < count; ++i) {
        const JigsawChapterData* entry = store->GetChapterData(i + 1);
        // No callback is needed: the fetch is made only so that the preview handler has its sprite
        // ready for later.
        FetchPreviewImage(i, entry ? entry->previewImage : std::string(), nullptr);
    }
}

const JigsawAssetsBundleHandler* JigsawDownloadCache::AssetsHandler(int index) const {
    auto it = assetsHandlers_.find(index);
    return it == assetsHandlers_.end() ? nullptr : it->second.get();
}

}  // namespace ZEPT
