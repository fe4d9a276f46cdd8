/*
 * Polls the screen's safe area every frame and invokes the callbacks only when it differs from the
 * last announced one.
 */
#include "ui/SafeAreaAdaptor.h"

#include "core/SceneInstances.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"

SafeAreaAdaptor* SafeAreaAdaptor::Instance(engine::World& world) {
    return world.Get<SceneInstances>().Get<SafeAreaAdaptor>();
}

engine::Rect SafeAreaAdaptor::SafeArea() const {
    return GetWorld().Get<engine::Screen>().safeArea;
}

void SafeAreaAdaptor::Awake() {
    if (!GetWorld().Get<SceneInstances>().Register(*this))
        engine::Log::Warning("SafeAreaAdaptor: the scene has one already; this one stays silent");
    // The starting area is not announced, so listeners must read SafeArea() themselves for their
    // first layout.
    announced = SafeArea();
}

void SafeAreaAdaptor::Update(float) {
    // A second adaptor in the scene stops here.
    if (Instance(GetWorld()) != this) return;
    const engine::Rect now = SafeArea();
    if (now == announced) return;
    announced = now;
    onSafeAreaUpdate.Invoke(now);
}
