#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Callbacks.h"

// A configuration asset holding one multicast callback. Raising calls every subscriber at once,
// in subscription order; with no subscriber nothing happens. Listeners keep a Weak reference, so
// a channel may go before the scene objects listening to it.
template <class... Args>
class EventChannelSO : public engine::Object {
  public:
    using Handler = typename engine::Callbacks<Args...>::Fn;

    int Subscribe(Handler handler) { return onEventRaised_.AddListener(std::move(handler)); }
    void Unsubscribe(int id) { onEventRaised_.RemoveListener(id); }
    bool HasSubscribers() const { return !onEventRaised_.Empty(); }
    void RaiseEvent(Args... args) { onEventRaised_.Invoke(args...); }

  private:
    engine::Callbacks<Args...> onEventRaised_;
};

using VoidEventChannelSO = EventChannelSO<>;
using IntEventChannelSO = EventChannelSO<int>;
using Vector3EventChannelSO = EventChannelSO<engine::Vec3>;
