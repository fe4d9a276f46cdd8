#pragma once
#include <functional>
#include <memory>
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
        entries_.push_back({nextId_, std::make_shared<Fn>(std::move(fn))});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    void Invoke(Args... args) const {
        // Listeners are called from a snapshot, so they may change the list; the snapshot's
        // buffer is kept, so an invoke allocates nothing (a nested invoke of the same list
        // takes a copy of its own).
        if (invoking_) {
            auto copy = entries_;
            for (auto& e : copy) (*e.fn)(args...);
            return;
        }
        invoking_ = true;
        snapshot_.assign(entries_.begin(), entries_.end());
        for (auto& e : snapshot_) (*e.fn)(args...);
        snapshot_.clear();
        invoking_ = false;
    }

  private:
    struct Entry {
        int id;
        std::shared_ptr<Fn> fn;
    };
    std::vector<Entry> entries_;
    mutable std::vector<Entry> snapshot_;
    mutable bool invoking_ = false;
    int nextId_ = 1;
};

}  // namespace engine
