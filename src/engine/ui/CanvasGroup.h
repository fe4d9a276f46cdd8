#pragma once
#include "engine/core/Component.h"

namespace engine {

// Alpha and input for a UI subtree. Groups multiply down the tree unless `ignoreParentGroups`.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
