#include "core/CubeMaskGroup.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

void CubeMaskGroup::Show(const std::vector<engine::Vec2>& posLst) {
    GetNode().SetActive(true);
    if (posLst.size() > images.size())
        engine::Log::Warning("CubeMaskGroup: " + std::to_string(posLst.size()) + " positions for " +
                             std::to_string(images.size()) + " images");
    for (size_t i = 0; i < images.size(); ++i) {
        engine::Node* image = images[i];
        if (!image) continue;
        if (i >= posLst.size()) {
            image->SetActive(false);
            continue;
        }
        if (auto* rect = image->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(posLst[i] + bias);
        else
            image->SetLocalPosition({posLst[i].x + bias.x, posLst[i].y + bias.y, 0});
        image->SetActive(true);
    }
}

void CubeMaskGroup::Hide() {
    if (GetNode().ActiveSelf()) GetNode().SetActive(false);
}

std::vector<engine::Vec2> CubeMaskGroup::Shown() const {
    std::vector<engine::Vec2> shown;
    if (!GetNode().ActiveInHierarchy()) return shown;
    for (const engine::Node* image : images) {
        if (!image || !image->ActiveSelf()) continue;
        const auto* rect = image->GetComponent<engine::RectTransform>();
        const engine::Vec3 local = image->LocalPosition();
        const engine::Vec2 p = rect ? rect->AnchoredPosition() : engine::Vec2{local.x, local.y};
        shown.push_back(p - bias);
    }
    return shown;
}
