#pragma once
#include "core/ComponentPoolSO.h"
#include "engine/render/SpriteRenderer.h"

// A pool of plain sprites (cell highlights, shadows): every requested sprite gets the pool's
// configured picture and colour, whatever the last user left on it.
class SpriteRendererPoolSO : public ComponentPoolSO<engine::SpriteRenderer> {
  public:
    using ComponentPoolSO<engine::SpriteRenderer>::ComponentPoolSO;

    engine::SpritePtr sprite;
    engine::Color color = engine::Color::White();

    engine::SpriteRenderer* Request() override {
        engine::SpriteRenderer* renderer = ComponentPoolSO::Request();
        if (renderer) {
            renderer->sprite = sprite;
            renderer->color = color;
        }
        return renderer;
    }
};
