#include "jigsaw/play/JigsawTutorial.h"

#include "jigsaw/JigsawManager.h"

namespace ZEPT {

void JigsawTutorial::Init(engine::Camera*) {}

void JigsawTutorial::StartTutorial(const std::vector<JigsawClip*>&, engine::Node*) {
    JigsawManager::EndTutorial(GetWorld());
}

void JigsawTutorial::CheckDrop(JigsawClip* clip) {
    if (auto* manager = JigsawManager::Instance(GetWorld())) manager->DropClip(clip);
}

}  // namespace ZEPT
