#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace ZEPT {

class JigsawClip;

// The jigsaw tutorial on the first picture. Until its lessons exist it ends at once: starting it
// finishes the tutorial, so the tray shows and the player plays the picture as usual.
class JigsawTutorial : public engine::Component {
  public:
    void Init(engine::Camera* camera);
    void StartTutorial(const std::vector<JigsawClip*>& clips, engine::Node* completeTrans);
    // A clip let go while the tutorial runs.
    void CheckDrop(JigsawClip* clip);
};

}  // namespace ZEPT
