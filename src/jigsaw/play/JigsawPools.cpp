/*
 * Fills the view pool once with both kinds of picture and serves batches by repeating the single
 * request, so a batch larger than the idle stock makes the rest on the spot.
 */
#include "jigsaw/play/JigsawPools.h"

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonPlayer.h"
#include "engine/ui/Image.h"

namespace ZEPT {

bool WarnIfPrewarmed(bool prewarmed) {
    if (prewarmed) engine::Log::Warning("Pool _Jigswa_clip_pool has already been prewarmed.");
    return prewarmed;
}

void JigsawViewPool::Prewarm(int num) {
    if (WarnIfPrewarmed(prewarmed)) return;
    ImageAvailable.Push(GetNode(), num);
    SkeletonAvailable.Push(GetNode(), num);
    prewarmed = true;
}

// Holds `num` entries, null where nothing could be made; zero or less gives an empty list.
std::vector<engine::Image*> JigsawViewPool::RequestImage(int num) {
    std::vector<engine::Image*> list;
    for (int i = 0; i < num; ++i) list.push_back(RequestImage());
    return list;
}

std::vector<engine::SkeletonGraphic*> JigsawViewPool::RequestSkeleton(int num) {
    std::vector<engine::SkeletonGraphic*> list;
    for (int i = 0; i < num; ++i) list.push_back(RequestSkeleton());
    return list;
}

}  // namespace ZEPT
