#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonData.h"

namespace ZEPT {

// A loaded picture: the whole picture as a sprite and its animated-picture data.
struct JigsawViewData {
    int index = 0;
    std::string id;
    engine::SpritePtr sprite;
    std::shared_ptr<const engine::SkeletonData> skeleton;
};

}  // namespace ZEPT
