// The jigsaw controller's cutting of a picture into clips, and their return to the pool.
#include <memory>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawDataController.h"
#include "jigsaw/content/JigsawProgressData.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawClipGroup.h"
#include "jigsaw/play/JigsawClipMaskModel.h"
#include "jigsaw/play/JigsawPools.h"
#include "jigsaw/play/JigsawSettings.h"

namespace ZEPT {

// The only place the jigsaw game reads a loaded picture's image.
std::shared_ptr<engine::Texture> JigsawManager::pictureTexture() const {
    const auto& view = jigsawDataController ? jigsawDataController->ViewData() : nullptr;
    return view && view->sprite ? view->sprite->texture : nullptr;
}

// The grid is stored column first, so x picks the column and y the row in it. Coordinates past the
// edge give null, as do cells that hold no clip, so a neighbour can be asked for without a bounds
// check.
JigsawClip* JigsawManager::ClipAt(int x, int y) const {
    if (x < 0 || x >= static_cast<int>(clipArray.size())) return nullptr;
    const auto& column = clipArray[x];
    return y >= 0 && y < static_cast<int>(column.size()) ? column[y] : nullptr;
}

void JigsawManager::generateClips(JigsawProgressData& record) {
    Recycle();
    if (!jigswaClipPool || !record.data) return;
    const int X = record.side.X, Y = record.side.Y;
    const int N = static_cast<int>(record.data->size());
    if (X <= 0 || Y <= 0) return;
    const engine::Vec2 range = JigsawSettings::Range().BoardRange();
    // Cells are square and sized from the board's width alone. The bias centres the grid on the
    // origin: a range of 6 by 8 with X = 6 gives ClipSize 1 and a bias of (-2.5, -3.5), the centre
    // of piece 0.
    ClipSize = range.x / X;
    positionBias = (engine::Vec2{ClipSize, ClipSize} - range) / 2;
    const engine::Vec2 uvStep{1.0f / X, 1.0f / Y};
    // The mask is larger than its cell, so the picture area grows by the same share on each side.
    // A ClipScale of 2 would add half a cell all round, and edge pieces then reach outside 0 to 1.
    const engine::Vec2 margin = uvStep * ((JigsawClipMaskModel::ClipScale - 1) * 0.5f);
    const float size = ClipSize * JigsawClipMaskModel::ClipScale;
    const int groupFirstOrder = JigsawSettings::Order().GroupFirstOrder();
    std::shared_ptr<engine::Texture> texture = pictureTexture();

    allclipLst.reserve(N);
    clipArray.assign(X, std::vector<JigsawClip*>(Y, nullptr));
    for (int o = 0; o < N; ++o) {
        const JigsawClipProgressData& entry = (*record.data)[o];
        JigsawClip* clip = jigswaClipPool->Request();
        if (!clip) return;
        // Pieces run row by row: with X = 6, piece 8 is x = 2, y = 1.
        const int x = o % X, y = o / X;
        UvRect picture{x * uvStep.x - margin.x, y * uvStep.y - margin.y,
                       (x + 1) * uvStep.x + margin.x, (y + 1) * uvStep.y + margin.y};
        engine::Vec2 target{x * ClipSize + positionBias.x, y * ClipSize + positionBias.y};
        clip->SetClipStatus(o, x, y, picture, JigsawClipMaskModel::GetMaskClipUv(record.side, o),
                            target, {size, size});
        clip->SetTexture(record.index, texture);
        clip->InitClipStatus(entry.Status);
        clip->InitRotate(entry.RotateIndex);
        if (entry.Status == ClipStatus::Board && entry.Group >= groupFirstOrder) {
            // The group's centre is taken from where its members lie on the board.
            if (entry.BoradPosition) {
                const auto& p = *entry.BoradPosition;
                clip->SetLocalPosition({p[0], p[1], p[2]});
            }
            // The first member found creates the group and lends it its cell and rotation; later
            // members just join.
            auto& group = clipGroupDic[entry.Group];
            if (!group)
                group = std::make_unique<JigsawClipGroup>(entry.Group, x, y, clip->RotateIndex(),
                                                          ClipSize);
            group->InitClipGroup(clip);
        } else {
            clip->InitGroup(nullptr);
        }
        clip->Bake();
        clip->GetNode().SetActive(false);
        // Attached after the set-up calls, so restoring a clip from the record is not reported
        // back as a change to that record.
        clip->OnStatusChange = [this](int index) { OnClipStatusChange(index); };
        allclipLst.push_back(clip);
        // A record longer than X times Y still gets clips, but the surplus has no cell in the
        // grid.
        if (y < Y) clipArray[x][y] = clip;
    }
}

void JigsawManager::Recycle() {
    clearBlackLight();
    for (JigsawClip* clip : allclipLst) {
        clip->Recycle();
        clip->OnStatusChange = nullptr;
        if (jigswaClipPool) jigswaClipPool->Return(clip);
    }
    allclipLst.clear();
    clipArray.clear();
    // The map owns the groups, so they are released after the clips that may point to them have
    // been recycled.
    clipGroupDic.clear();
    retiredGroups.clear();
}

}  // namespace ZEPT
