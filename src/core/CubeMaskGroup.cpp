/*
 * Pairs highlight images with positions by index and remembers the unbiased positions it accepted,
 * so Shown can report them while the group is active in the hierarchy.
 */
#include "core/CubeMaskGroup.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

void CubeMaskGroup::Show(const std::vector<engine::Vec2>& posLst) {
    GetNode().SetActive(true);
    if (posLst.size() > images.size())
        engine::Log::Warning("CubeMaskGroup: " + std::to_string(posLst.size()) + " positions for " +
                             std::to_string(images.size()) + " images");
    // Clamped to the image count: 5 positions with 3 images keep the first 3. A null image still
    // uses up its position.
    shown.assign(posLst.begin(), posLst.begin() + static_cast<std::ptrdiff_t>(
                                                      std::min(posLst.size(), images.size())));
    for (size_t i = 0; i < images.size(); ++i) {
        engine::Node* image = images[i];
        if (!image) continue;
        if (i >= posLst.size()) {
            image->SetActive(false);
            continue;
        }
        if (auto* rect = image->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(posLst[i] + bias);
        image->SetActive(true);
    }
}

void CubeMaskGroup::Hide() {
    if (GetNode().ActiveSelf()) GetNode().SetActive(false);
}

std::vector<engine::Vec2> CubeMaskGroup::Shown() const {
    // Hide leaves the list filled, so visibility decides here; an inactive ancestor also gives an
    // empty result.
    if (!GetNode().ActiveInHierarchy()) return {};
    return shown;
}
