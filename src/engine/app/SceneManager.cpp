/*
 * Builds scenes from registered lists of steps and swaps the finished one in for the old. Begin
 * creates the root and obtains the steps; LoadScene runs them all at once, while LoadSceneAsync
 * queues them for Tick. Both ways end in Activate.
 */
#include "engine/app/SceneManager.h"

#include "engine/core/Log.h"

namespace engine {

void SceneManager::Register(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

Node* SceneManager::Begin(World& world, const std::string& name, std::vector<SceneStep>& steps) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added");
        return nullptr;
    }
    Node& root = world.CreateNode(name, false);
    steps = it->second(root);
    return &root;
}

void SceneManager::Activate(World& world, Node& root, const std::string& name) {
    Node& scenes = world.SceneRoot();
    for (int i = 0; i < scenes.ChildCount(); ++i) {
        Node* n = scenes.GetChild(i);
        // Inactive roots are spared, because scenes still being built in the queue are kept
        // inactive.
        if (n != &root && n->ActiveSelf()) n->Destroy();
    }
    activeName_ = name;
    activeRoot_ = &root;
    root.SetActive(true);
}

bool SceneManager::LoadScene(const std::string& name) {
    // The world comes from Bind or the first Tick; until then, loading fails.
    if (!world_) return false;
    std::vector<SceneStep> steps;
    Node* root = Begin(*world_, name, steps);
    if (!root) return false;
    for (auto& s : steps) s();
    Activate(*world_, *root, name);
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!world_) return nullptr;
    std::vector<SceneStep> steps;
    Node* root = Begin(*world_, name, steps);
    if (!root) return nullptr;
    auto load = std::make_shared<SceneLoad>();
    load->allowSceneActivation = true;
    pending_.push_back({name, root, std::move(steps), 0, load});
    return load;
}

void SceneManager::Tick(World& world, float) {
    world_ = &world;
    if (pending_.empty()) return;
    // Only the front of the queue advances, so a finished scene waiting for permission also holds
    // back those behind it.
    Pending& p = pending_.front();
    if (p.next < p.steps.size()) p.steps[p.next++]();
    // Exactly 0.9 once built, whatever the rounding of the steps' share.
    p.load->progress =
        p.next >= p.steps.size()
            ? 0.9f
            : 0.9f * (static_cast<float>(p.next) / static_cast<float>(p.steps.size()));
    if (p.next < p.steps.size() || !p.load->allowSceneActivation) return;
    p.load->progress = 1;
    p.load->isDone = true;
    // Erasing invalidates `p`, so the entry is moved out first and activated from the local copy.
    Pending done = std::move(p);
    pending_.erase(pending_.begin());
    Activate(world, *done.root, done.name);
}

}  // namespace engine
