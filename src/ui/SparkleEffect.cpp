#include "ui/SparkleEffect.h"

#include <cmath>
#include <numbers>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace ZEPT {

void SparkleEffect::Play() {
    if (playing) return;
    playing = true;
    time = 0;
    for (engine::Image* s : sparkles) s->GetNode().SetActive(true);
    place();
}

void SparkleEffect::Stop() {
    playing = false;
    for (engine::Image* s : sparkles) s->GetNode().SetActive(false);
}

void SparkleEffect::Update(float dt) {
    if (!playing) return;
    time += dt;
    place();
}

// Each sparkle keeps its own lane across the width and its own share of the period, so they
// rise in turn rather than in a row.
void SparkleEffect::place() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect || sparkles.empty() || period <= 0) return;
    const engine::Vec2 size = rect->Size();
    const float count = static_cast<float>(sparkles.size());
    for (size_t i = 0; i < sparkles.size(); ++i) {
        const float share = static_cast<float>(i) / count;
        float phase = std::fmod(time / period + share, 1.0f);
        // Lanes spread over the width, in a shuffled order.
        const float lane = std::fmod(share * 3.0f + 0.5f / count, 1.0f);
        engine::Node& n = sparkles[i]->GetNode();
        n.SetLocalPosition({(lane - 0.5f) * size.x * 0.8f, (phase - 0.5f) * size.y * 0.9f, 0});
        const float swell = std::sin(phase * std::numbers::pi_v<float>);
        n.SetLocalScale({0.5f + 0.5f * swell, 0.5f + 0.5f * swell, 1});
        sparkles[i]->color.a = swell;
    }
}

}  // namespace ZEPT
