/*
 * Finds a builder by exact name and runs it under the parent; the lookup never inserts, so a miss
 * leaves the map unchanged.
 */
#include "jigsaw/play/JigsawTemplates.h"

#include "engine/core/Log.h"

namespace ZEPT {

engine::Node* JigsawTemplates::Instantiate(const std::string& name, engine::Node& parent) const {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        engine::Log::Error("JigsawTemplates: no template \"" + name + "\"");
        return nullptr;
    }
    return &it->second(parent);
}

}  // namespace ZEPT
