#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/MainThreadDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture.h"
#include "engine/store/Files.h"
#include "jigsaw/content/JigsawAssetsBundleHandler.h"
#include "jigsaw/content/JigsawChapterListHandler.h"
#include "jigsaw/content/JigsawContentContext.h"
#include "jigsaw/content/JigsawPreviewImageHandler.h"
#include "jigsaw/content/JigsawViewData.h"

namespace ZEPT {

class JigsawDataController;

// The world's download side of the jigsaw store: one package handler and one preview handler per
// picture index ever requested (kept for the run, each with the URL it was created with), and
// the catalogue refresh. Reached through world.Get<JigsawDownloadCache>(); until configured with
// the game's settings and folders every fetch fails with a warning. It owns its HTTP client and
// the dispatcher whose worker loads the files, both run each frame, so they outlive every handler
// with work on them. Configuring it deletes the unchecked new files a stopped run left.
class JigsawDownloadCache : public engine::System {
  public:
    static constexpr engine::Phase kPhase = engine::Phase::Input;
    static constexpr int jigsawStreamCount = 10;

    using ViewCallback = std::function<void(std::shared_ptr<const JigsawViewData>)>;
    // (index, sprite) on success, (-1, null) on failure.
    using PreviewCallback = std::function<void(int, engine::SpritePtr)>;
    using ChapterListCallback = std::function<void(const JigsawChapterListHandler&)>;

    JigsawDownloadCache() = default;
    ~JigsawDownloadCache() override;

    // Downloads are bounded by the settings' size limit and the client's default time limits.
    void Configure(const engine::Settings& settings, const engine::AppFolders& folders,
                   const engine::DeviceInfo& device);
    bool IsConfigured() const { return context_.has_value(); }

    // `webUrl` is the catalogue's address for the index, used only when its handler is made.
    // The picture's textures are decoded for it off the main thread (the callback comes in a later
    // frame unless the picture is still decoded) and kept; every other picture's are released.
    void FetchViewData(int index, const std::string& webUrl, ViewCallback callback);
    void FetchPreviewImage(int index, const std::string& webUrl, PreviewCallback callback);
    float GetDownLoadProgress(int index) const;
    // A download of the picture's package is under way.
    bool IsDownLoading(int index) const;
    bool HasJigsawCache(int index) const;
    // Releases the decoded textures of every picture but `except`; their packages stay loaded.
    void ReleaseViewData(int except = -1);
    // A new catalogue request; `done` gets the handler when it has finished either way.
    void RefreshChapterList(ChapterListCallback done);

    // The store's start-up: refresh the catalogue (applied to the store, then every preview below
    // its size is prefetched) and prefetch the built-in pictures' packages, which are checked but
    // stay compressed until a fetch asks for them. Before Configure it waits for it.
    void StartStore(JigsawDataController& store);

    // The package handler of an index, null before its first request.
    const JigsawAssetsBundleHandler* AssetsHandler(int index) const;

    void Tick(engine::World&, float) override;

  private:
    // The handler of an index, made on its first request; null before Configure.
    JigsawAssetsBundleHandler* assetsHandler(int index, const std::string& webUrl);
    void startStore();
    // Prefetches the next built-in picture; one at a time, so that a fetch the player asks for
    // waits behind one check at most.
    void prefetchNext();
    void applyChapterList(const JigsawChapterListHandler& list);

    std::unique_ptr<engine::HttpClient> http_;
    engine::MainThreadDispatcher dispatcher_;  // file loads and decoding, off the main thread
    std::optional<JigsawContentContext> context_;
    std::map<int, std::unique_ptr<JigsawAssetsBundleHandler>> assetsHandlers_;
    std::map<int, std::unique_ptr<JigsawPreviewImageHandler>> previewHandlers_;
    std::shared_ptr<JigsawChapterListHandler> chapterList_;
    engine::Weak<JigsawDataController> store_;
    bool storeWaiting_ = false;
    int nextPrefetch_ = jigsawStreamCount;
};

}  // namespace ZEPT
