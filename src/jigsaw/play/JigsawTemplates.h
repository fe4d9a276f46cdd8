#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/World.h"

namespace ZEPT {

// The layer of every jigsaw world object: the jigsaw camera draws only this layer and the dice
// camera every other one.
inline constexpr int kJigsawLayer = 10;

// The templates the jigsaw scene objects are made from, by the names the jigsaw settings give:
// each builds its object as a new inactive child of the given parent and returns it. The scene
// registers them before the jigsaw controller wakes.
class JigsawTemplates : public engine::System {
  public:
    static constexpr engine::Phase kPhase = engine::Phase::Late;
    using Builder = std::function<engine::Node&(engine::Node& parent)>;

    void Register(const std::string& name, Builder build) { builders_[name] = std::move(build); }
    // The new object under `parent`, or null (logged) when no template has that name.
    engine::Node* Instantiate(const std::string& name, engine::Node& parent) const;
    void Tick(engine::World&, float) override {}

  private:
    std::map<std::string, Builder> builders_;
};

}  // namespace ZEPT
