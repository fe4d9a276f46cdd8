#pragma once
#include <vector>

#include "engine/core/World.h"

namespace engine {

// Lays its active RectTransform children out in cells, row by row from the top-left corner.
// Runs in the Late phase of every frame (and on demand through Rebuild).
class GridLayout : public Component {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Vec4Border padding{};  // left, bottom, right, top
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 1;

    // Columns for `cells` children: fixed, derived from the rows, or as many as fit the width.
    int Columns(int cells) const;
    void Rebuild();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Runs the enabled grid layouts once a frame after the frame's changes.
class UILayout : public System {
  public:
    static constexpr Phase kPhase = Phase::Late;
    void Register(GridLayout* g) { grids_.push_back(g); }
    void Unregister(GridLayout* g) { std::erase(grids_, g); }
    void Tick(World&, float) override {
        for (size_t i = 0; i < grids_.size(); ++i) grids_[i]->Rebuild();
    }

  private:
    std::vector<GridLayout*> grids_;
};

}  // namespace engine
