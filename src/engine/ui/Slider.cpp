/*
 * Keeps a value within its range and mirrors it in the fill image. Both setters clamp and redraw
 * the fill; SetValue also notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetValue(float value) {
    float before = value_;
    SetValueWithoutNotify(value);
    // Compared after clamping: setting 2 on a 0..1 slider already at 1 notifies nobody.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    // Ordering the bounds allows a reversed range. From 10 down to 0, the value 8 has the share
    // 0.2.
    value_ = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    ShowFill();
}

float Slider::NormalizedValue() const {
    return maxValue == minValue ? 0 : Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::ShowFill() {
    if (!fillImage) return;
    float share = NormalizedValue();
    if (fillImage->type == Image::Type::Filled) {
        fillImage->fillAmount = share;
        return;
    }
    if (auto* rt = fillImage->GetNode().GetComponent<RectTransform>())
        rt->SetAnchors(rt->AnchorMin(), {share, rt->AnchorMax().y});
}

}  // namespace engine
