/*
 * Turns a checked package file into a decoded picture and hands it to the callbacks waiting for
 * it. FetchView answers from `ViewData` or `released_` when it can; otherwise startView makes sure
 * the cache file is there, decodeView decodes it on the worker, and onViewDecoded and answerView
 * finish on the main thread. The base class does the loading, for which this class supplies only
 * the package check. `checked_` therefore speaks for the file and `ViewData` for the picture, and
 * either can be set without the other.
 */
#include "jigsaw/content/JigsawAssetsBundleHandler.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Package.h"
#include "engine/device/MainThreadDispatcher.h"
#include "engine/render/ImageIO.h"

namespace ZEPT {
namespace {

// Whether any of the picture's textures went to the window's renderer, whose handles only the
// main thread may free.
bool Uploaded(const JigsawViewData& view) {
    if (view.sprite && view.sprite->texture && view.sprite->texture->backendHandle) return true;
    if (view.skeleton)
        for (const auto& layer : view.skeleton->Layers())
            if (layer.texture && layer.texture->backendHandle) return true;
    return false;
}

engine::TexturePtr DecodeTexture(const engine::PackageAsset& asset,
                                 const engine::ImageLimits& limits, std::string& reason) {
    engine::ImageLoad image = engine::LoadImageBytes(asset.bytes, asset.entry, limits);
    if (!image.Ok()) {
        reason = image.error;
        return nullptr;
    }
    return std::make_shared<engine::Texture>(std::move(image.image), asset.entry);
}

// The picture's textures and animation from an opened package; null (with the reason) when any
// part does not load.
std::shared_ptr<const JigsawViewData> DecodeView(int index, const std::string& id,
                                                 engine::Result<engine::Package> package,
                                                 const engine::ImageLimits& limits,
                                                 std::string& reason) {
    if (!package) {
        reason = package.Error();
        return nullptr;
    }
    auto assets = engine::TakePictureAssets(*package);
    if (!assets) {
        reason = assets.Error();
        return nullptr;
    }
    std::map<std::string, engine::TexturePtr, std::less<>> images;
    engine::TexturePtr view = DecodeTexture(assets->view, limits, reason);
    if (!view) return nullptr;
    // Listed beside the other images so that the skeleton's lookup finds it too and shares this
    // one texture with the sprite.
    images[engine::PictureAssets::kView] = view;
    for (const auto& [name, asset] : assets->images) {
        engine::TexturePtr t = DecodeTexture(asset, limits, reason);
        if (!t) return nullptr;
        images[name] = t;
    }
    auto skeleton =
        engine::SkeletonData::Parse(assets->skeletonData.bytes, [&](const std::string& n) {
            auto it = images.find(n);
            return it == images.end() ? nullptr : it->second;
        });
    if (!skeleton.data) {
        reason = skeleton.error;
        return nullptr;
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = view;
    sprite->rect = {0, 0, static_cast<float>(view->Width()), static_cast<float>(view->Height())};
    sprite->name = id;
    return std::make_shared<JigsawViewData>(
        JigsawViewData{index, id, std::move(sprite), std::move(skeleton.data)});
}

}  // namespace

JigsawAssetsBundleHandler::JigsawAssetsBundleHandler(JigsawContentContext& context, int index,
                                                     std::string id, std::string webUrl,
                                                     bool builtIn)
    : JigsawCachedFileHandler(context, index, id, id, std::move(webUrl), builtIn) {}

float JigsawAssetsBundleHandler::GetRequestProgress() const {
    // Once the download has ended, the answer is 0 until the package check sets `checked_`, so the
    // value can drop from nearly 1 to 0 before it reaches 1.
    if (Request() != 0 && Http().IsRunning(Request())) return Http().Progress(Request());
    return IsLoaded() ? 1.0f : 0.0f;
}

std::string JigsawAssetsBundleHandler::NoSourceError() const {
    return "no file can load ' " + AssetsName + " '";
}

void JigsawAssetsBundleHandler::FetchView(ViewCallback callback) {
    if (!ViewData) ViewData = released_.lock();
    if (ViewData) {
        if (callback) callback(ViewData);
        return;
    }
    // Set even when a decode is already running: after FetchView, ReleaseView and FetchView during
    // one decode, the picture is kept after all.
    keepView_ = true;
    viewWaiting_.push_back(std::move(callback));
    // A size of 1 means that the queue was empty and no decode is running; later callers only join
    // it. Null callbacks are queued as well, so the count stays right.
    if (viewWaiting_.size() == 1) startView(true);
}

void JigsawAssetsBundleHandler::startView(bool mayRetry) {
    if (IsLoaded()) {
        decodeView(mayRetry);
        return;
    }
    // Fetch runs its callback after a failure too, so IsLoaded has to tell the two outcomes apart.
    Fetch([this, mayRetry] {
        if (IsLoaded())
            decodeView(mayRetry);
        else
            answerView(nullptr);
    });
}

void JigsawAssetsBundleHandler::decodeView(bool mayRetry) {
    // The worker gets copies of everything it reads; `this` is touched only in the returned step,
    // which runs on the main thread and only while the handler exists.
    InBackground([this, index = Index, id = AssetsName, path = CachePath, limits = ImageLimits(),
                  mayRetry]() -> std::function<void()> {
        std::string reason;
        std::shared_ptr<const JigsawViewData> view =
            DecodeView(index, id, engine::Package::Open(path), limits, reason);
        return [this, view = std::move(view), reason = std::move(reason), mayRetry] {
            onViewDecoded(view, reason, mayRetry);
        };
    });
}

void JigsawAssetsBundleHandler::onViewDecoded(std::shared_ptr<const JigsawViewData> view,
                                              const std::string& reason, bool mayRetry) {
    if (!view) {
        // Changed or gone since it was checked: drop it and fetch it again, once.
        engine::Log::Warning(CachePath + " does not load any more: " + reason);
        std::error_code ec;
        std::filesystem::remove(CachePath, ec);
        // Without this, startView would take the deleted file for loaded and decode it again
        // instead of fetching it. The second round passes `mayRetry` as false, so another failure
        // answers null rather than looping.
        checked_ = false;
        if (mayRetry)
            startView(false);
        else
            answerView(nullptr);
        return;
    }
    // The weak pointer is set even when the picture is not kept, so a later FetchView can take it
    // back while a callback's receiver still holds it.
    released_ = view;
    // False when ReleaseView came during the decode: the waiting callbacks still get the picture,
    // but the handler does not hold on to it.
    if (keepView_) ViewData = view;
    answerView(std::move(view));
}

void JigsawAssetsBundleHandler::answerView(std::shared_ptr<const JigsawViewData> view) {
    std::vector<ViewCallback> waiting;
    // Emptied before the callbacks run, so one that calls FetchView again after a failure finds an
    // empty queue and starts a new decode.
    waiting.swap(viewWaiting_);
    for (auto& cb : waiting)
        if (cb) cb(view);
    releaseUnheld(std::move(view));
}

void JigsawAssetsBundleHandler::releaseUnheld(std::shared_ptr<const JigsawViewData> view) {
    // A decoded picture is tens of megabytes: when nobody keeps it, it is freed on the worker,
    // unless the window holds one of its textures (whose handles only the main thread frees).
    if (view && view.use_count() == 1 && !Uploaded(*view))
        Dispatcher().ReleaseInBackground(std::move(view));
}

void JigsawAssetsBundleHandler::ReleaseView() {
    // Moved rather than copied, because releaseUnheld looks for a use count of 1 and a pointer
    // left in `ViewData` would count as a second owner.
    releaseUnheld(std::move(ViewData));
    ViewData.reset();
    keepView_ = false;
}

JigsawCachedFileHandler::LoadJob JigsawAssetsBundleHandler::MakeLoadJob() {
    return [this](const std::string& path) -> Loaded {
        // Runs on the worker, so the flag is set in the `keep` step on the main thread. An error
        // returned here makes the base class delete the file.
        auto checked = engine::CheckPicturePackage(path);
        if (!checked) return {checked.Error(), {}};
        return {{}, [this] { checked_ = true; }};
    };
}

// The base class calls this before it answers a failed fetch. `released_` goes too, so a later
// FetchView cannot take back a picture from before the failure.
void JigsawAssetsBundleHandler::DropResult() {
    ViewData.reset();
    released_.reset();
    checked_ = false;
}

}  // namespace ZEPT
