#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of callbacks invoked in the order they were added. Listeners may add or remove listeners
// (even themselves) while it is being invoked; the change applies from the next Invoke.
template <class... Args>
class Callbacks {
  public:
    using Fn = std::function<void(Args...)>;
    int AddListener(Fn fn) {
        entries_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    void Invoke(Args... args) const {
        auto copy = entries_;
        for (auto& e : copy) e.fn(args...);
    }

  private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace engine
