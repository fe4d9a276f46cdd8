/*
 * Looks up one named node under the persistent root, creating it and its SequenceHost when
 * missing, so repeated calls share one host.
 */
#include "dice/board/SequenceHost.h"

#include "engine/core/Node.h"

SequenceHost& SequenceHost::Of(engine::World& world) {
    constexpr const char* kName = "DiceSequenceHost";
    engine::Node* node = world.PersistentRoot().Find(kName);
    if (!node) node = &world.PersistentRoot().CreateChild(kName);
    if (auto* host = node->GetComponent<SequenceHost>()) return *host;
    return node->AddComponent<SequenceHost>();
}
