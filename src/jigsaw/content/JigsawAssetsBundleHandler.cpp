#include "jigsaw/content/JigsawAssetsBundleHandler.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/Package.h"
#include "engine/render/ImageIO.h"

namespace ZEPT {
namespace {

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
    if (Request() != 0 && Http().IsRunning(Request())) return Http().Progress(Request());
    return IsLoaded() ? 1.0f : 0.0f;
}

std::string JigsawAssetsBundleHandler::NoSourceError() const {
    return "no file can load ' " + AssetsName + " '";
}

void JigsawAssetsBundleHandler::FetchView(ViewCallback callback) {
    // A loaded picture is decoded here; when its cache file no longer loads, view() forgets it
    // and the fetch below starts over.
    if (IsLoaded()) view();
    if (!IsLoaded()) keepView_ = true;
    Fetch([this, callback] {
        std::shared_ptr<const JigsawViewData> v = view();
        if (callback) callback(std::move(v));
    });
}

void JigsawAssetsBundleHandler::ReleaseView() {
    if (!ViewData) return;
    released_ = ViewData;
    ViewData.reset();
}

std::shared_ptr<const JigsawViewData> JigsawAssetsBundleHandler::view() {
    if (ViewData || !IsLoaded()) return ViewData;
    ViewData = released_.lock();
    if (ViewData) return ViewData;
    std::string reason;
    ViewData =
        DecodeView(Index, AssetsName, engine::Package::Open(CachePath), ImageLimits(), reason);
    if (!ViewData) {
        // Changed or gone since it loaded: drop it, so that the next load fetches it again.
        engine::Log::Warning(CachePath + " does not load any more: " + reason);
        std::error_code ec;
        std::filesystem::remove(CachePath, ec);
        checked_ = false;
    }
    return ViewData;
}

bool JigsawAssetsBundleHandler::Decode(const std::string& bytes, std::string& reason) {
    // A full decode checks every part of the package; its textures are kept only when a waiting
    // fetch is about to hand them out.
    std::shared_ptr<const JigsawViewData> decoded =
        DecodeView(Index, AssetsName, engine::Package::FromBytes(bytes, {}, AssetsName),
                   ImageLimits(), reason);
    if (!decoded) return false;
    checked_ = true;
    if (keepView_) ViewData = std::move(decoded);
    keepView_ = false;
    return true;
}

void JigsawAssetsBundleHandler::DropResult() {
    ViewData.reset();
    released_.reset();
    checked_ = false;
    keepView_ = false;
}

}  // namespace ZEPT
