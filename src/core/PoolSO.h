#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/FactorySO.h"
#include "engine/core/Log.h"

// Idle objects on a last-in first-out stack. A pool never refuses: a request on an empty pool
// makes a new object with the factory.
template <class T>
class PoolSO {
  public:
    explicit PoolSO(std::string name, FactorySO<T>* factory = nullptr)
        : Factory(factory), name_(std::move(name)) {}
    virtual ~PoolSO() = default;
    PoolSO(const PoolSO&) = delete;
    PoolSO& operator=(const PoolSO&) = delete;

    FactorySO<T>* Factory = nullptr;

    const std::string& Name() const { return name_; }
    bool HasBeenPrewarmed() const { return prewarmed_; }
    int IdleCount() const { return static_cast<int>(available_.size()); }

    // Fills the pool once; later calls only warn, so two owners cannot double the stock.
    virtual void Prewarm(int num) {
        if (prewarmed_) {
            engine::Log::Warning("Pool " + name_ + " has already been prewarmed.");
            return;
        }
        for (int i = 0; i < num; ++i) available_.push_back(Create());
        prewarmed_ = true;
    }
    virtual T Request() {
        if (available_.empty()) return Create();
        T member = std::move(available_.back());
        available_.pop_back();
        return member;
    }
    virtual void Return(T member) { available_.push_back(std::move(member)); }

  protected:
    virtual T Create() {
        if (!Factory) {
            engine::Log::Error("Pool " + name_ + " has no factory.");
            return T{};
        }
        return Factory->Create();
    }

    std::vector<T> available_;  // back is the top

  private:
    std::string name_;
    bool prewarmed_ = false;
};
