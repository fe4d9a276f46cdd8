#pragma once
#include <memory>

namespace engine {

// Base of nodes and components. Its life token expires when the object is destroyed, so tweens,
// timed sequences and callbacks holding a Weak<> never reach into a dead object.
class Object {
  public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    bool IsAlive() const { return life_ != nullptr; }
    std::weak_ptr<char> LifeToken() const { return life_; }

  protected:
    void EndLife() { life_.reset(); }

  private:
    std::shared_ptr<char> life_;
};

// A non-owning reference that reads as null once its object is destroyed.
template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(T* p) : p_(p), token_(p ? p->LifeToken() : std::weak_ptr<char>{}) {}  // NOLINT
    T* Get() const { return token_.expired() ? nullptr : p_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Is(const T* p) const { return p_ == p && !token_.expired(); }

  private:
    T* p_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
