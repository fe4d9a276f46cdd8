#pragma once
#include <functional>

#include "core/EventChannelSO.h"
#include "engine/core/Component.h"

// Subscribes to its channel while enabled and forwards each event to the handler the scene
// configured (e.g. the in-game screen's OnScoreChange).
template <class... Args>
class EventListener : public engine::Component {
  public:
    engine::Weak<EventChannelSO<Args...>> _channel;
    std::function<void(Args...)> OnEventRaised;

  protected:
    void OnEnable() override {
        auto* channel = _channel.Get();
        if (!channel) return;
        subscribedTo_ = channel;
        // The copy of the subscriber list a raise walks may outlive this listener.
        engine::Weak<EventListener> self(this);
        subscription_ = channel->Subscribe([self](Args... args) {
            if (auto* listener = self.Get(); listener && listener->OnEventRaised)
                listener->OnEventRaised(args...);
        });
    }
    void OnDisable() override {
        if (auto* channel = subscribedTo_.Get()) channel->Unsubscribe(subscription_);
        subscribedTo_ = {};
    }

  private:
    engine::Weak<EventChannelSO<Args...>> subscribedTo_;
    int subscription_ = 0;
};

using VoidEventListener = EventListener<>;
using IntEventListener = EventListener<int>;
using Vector3EventListener = EventListener<engine::Vec3>;
