#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// One step of building a scene; a loading scene spreads the steps across frames so its progress
// is real.
using SceneStep = std::function<void()>;
// Builds a scene under `root` (inactive while building) as a list of steps.
using SceneBuilder = std::function<std::vector<SceneStep>(Node& root)>;

// A scene loading in the background. Progress stops at 0.9 until activation is allowed, as the
// loading screen expects; it is done once the new scene has replaced the old one.
struct SceneLoad {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

// Named scenes: building, switching and loading in the background (one build step a frame, so
// a run is the same on every machine).
class SceneManager : public System {
  public:
    static constexpr Phase kPhase = Phase::Late;
    void Bind(World& world) { world_ = &world; }
    void Register(std::string name, SceneBuilder builder);
    // Builds the scene at once and makes it the active one (the old scene is destroyed).
    bool LoadScene(const std::string& name);
    // Starts building the scene across frames; null (and a log) for an unknown name.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    const std::string& ActiveSceneName() const { return activeName_; }
    Node* ActiveSceneRoot() const { return activeRoot_.Get(); }

    void Tick(World& world, float dt) override;

  private:
    struct Pending {
        std::string name;
        Node* root;
        std::vector<SceneStep> steps;
        size_t next = 0;
        std::shared_ptr<SceneLoad> load;
    };
    Node* Begin(World& world, const std::string& name, std::vector<SceneStep>& steps);
    void Activate(World& world, Node& root, const std::string& name);

    std::map<std::string, SceneBuilder> builders_;
    std::vector<Pending> pending_;
    std::string activeName_;
    Weak<Node> activeRoot_;
    World* world_ = nullptr;
};

}  // namespace engine
