#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/AudioCueSO.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace game {

// The configuration assets a scene uses (channels, cues, animator controllers), owned by the
// scene for its lifetime and loaded from the config folder.
class ConfigAssets : public engine::Component {
  public:
    std::string folder;

    template <class T>
    T& Make() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        objects_.push_back(std::move(owned));
        return ref;
    }
    // An animator controller from <folder>/anim/<name>.json; null (logged) when unreadable.
    std::shared_ptr<const engine::AnimatorController> Controller(const std::string& name);
    // A cue from <folder>/audio_cues.json; an unknown name gives a cue that plays nothing.
    const AudioCueSO* Cue(const std::string& name);

  private:
    std::vector<std::unique_ptr<engine::Object>> objects_;
    std::vector<std::unique_ptr<AudioCueSO>> cues_;
    std::vector<std::string> cueNames_;
};

}  // namespace game
