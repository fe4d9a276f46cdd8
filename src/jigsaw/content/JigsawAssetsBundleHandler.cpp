#include "jigsaw/content/JigsawAssetsBundleHandler.h"

#include <map>

#include "engine/data/Package.h"
#include "engine/render/ImageIO.h"

namespace ZEPT {
namespace {

engine::TexturePtr DecodeTexture(const engine::PackageAsset& asset, std::string& reason) {
    engine::ImageLoad image = engine::LoadImageBytes(asset.bytes, asset.entry);
    if (!image.Ok()) {
        reason = image.error;
        return nullptr;
    }
    return std::make_shared<engine::Texture>(std::move(image.image), asset.entry);
}

}  // namespace

JigsawAssetsBundleHandler::JigsawAssetsBundleHandler(JigsawContentContext& context, int index,
                                                     std::string id, std::string webUrl,
                                                     bool builtIn)
    : JigsawCachedFileHandler(context, index, id, id, std::move(webUrl), builtIn) {}

float JigsawAssetsBundleHandler::GetRequestProgress() const {
    if (Request() != 0 && Http().IsRunning(Request())) return Http().Progress(Request());
    return ViewData ? 1.0f : 0.0f;
}

std::string JigsawAssetsBundleHandler::NoSourceError() const {
    return "no file can load ' " + AssetsName + " '";
}

bool JigsawAssetsBundleHandler::Decode(const std::string& bytes, std::string& reason) {
    auto package = engine::Package::FromBytes(bytes, {}, AssetsName);
    if (!package) {
        reason = package.Error();
        return false;
    }
    auto assets = engine::TakePictureAssets(*package);
    if (!assets) {
        reason = assets.Error();
        return false;
    }
    std::map<std::string, engine::TexturePtr, std::less<>> images;
    engine::TexturePtr view = DecodeTexture(assets->view, reason);
    if (!view) return false;
    images[engine::PictureAssets::kView] = view;
    for (const auto& [name, asset] : assets->images) {
        engine::TexturePtr t = DecodeTexture(asset, reason);
        if (!t) return false;
        images[name] = t;
    }
    auto skeleton =
        engine::SkeletonData::Parse(assets->skeletonData.bytes, [&](const std::string& n) {
            auto it = images.find(n);
            return it == images.end() ? nullptr : it->second;
        });
    if (!skeleton.data) {
        reason = skeleton.error;
        return false;
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = view;
    sprite->rect = {0, 0, static_cast<float>(view->Width()), static_cast<float>(view->Height())};
    sprite->name = AssetsName;
    ViewData = std::make_shared<JigsawViewData>(
        JigsawViewData{Index, AssetsName, std::move(sprite), std::move(skeleton.data)});
    return true;
}

}  // namespace ZEPT
