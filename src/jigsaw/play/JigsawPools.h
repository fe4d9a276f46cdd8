#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/skeleton/SkeletonPlayer.h"
#include "engine/ui/Image.h"

namespace ZEPT {

class JigsawClip;
class JigsawPiece;

// Idle objects of one kind on a last-in first-out stack, hidden under the pool's node. Objects
// are made from a template when none is idle; the stack never refuses and never shrinks.
template <class T>
class JigsawPoolStack {
  public:
    // Builds one object (inactive) under the given node and returns its component.
    using Make = std::function<T*(engine::Node& parent)>;

    void SetMake(Make make) { make_ = std::move(make); }
    void Push(engine::Node& home, int num) {
        for (int i = 0; i < num; ++i)
            if (T* made = create(home)) available_.push_back(made);
    }
    T* Request(engine::Node& home) {
        T* member = nullptr;
        if (available_.empty()) {
            member = create(home);
        } else {
            member = available_.back();
            available_.pop_back();
        }
        if (member) member->GetNode().SetActive(true);
        return member;
    }
    void Return(engine::Node& home, T* member) {
        if (!member) return;
        member->GetNode().SetParent(&home, false);
        member->GetNode().SetActive(false);
        available_.push_back(member);
    }
    int IdleCount() const { return static_cast<int>(available_.size()); }

  private:
    T* create(engine::Node& home) {
        T* made = make_ ? make_(home) : nullptr;
        if (made) made->GetNode().SetActive(false);
        return made;
    }
    Make make_;
    std::vector<T*> available_;
};

// A pool component holding one stack: clips or piece markers.
template <class T>
class JigsawPool : public engine::Component {
  public:
    using Make = typename JigsawPoolStack<T>::Make;
    void SetMake(Make make) { stack.SetMake(std::move(make)); }
    // Hangs the pool object under `t`.
    void SetParent(engine::Node& t) {
        _parent = &t;
        GetNode().SetParent(&t, false);
    }
    bool HasBeenPrewarmed() const { return prewarmed; }
    void Prewarm(int num);
    T* Request() { return stack.Request(GetNode()); }
    std::vector<T*> Request(int num) {
        std::vector<T*> list;
        for (int i = 0; i < num; ++i) list.push_back(Request());
        return list;
    }
    void Return(T* member) { stack.Return(GetNode(), member); }
    int IdleCount() const { return stack.IdleCount(); }

    engine::Node* _parent = nullptr;

  private:
    JigsawPoolStack<T> stack;
    bool prewarmed = false;
};

// Logs the warning every jigsaw pool gives on a second prewarm; true when already prewarmed.
bool WarnIfPrewarmed(bool prewarmed);

template <class T>
void JigsawPool<T>::Prewarm(int num) {
    if (WarnIfPrewarmed(prewarmed)) return;
    stack.Push(GetNode(), num);
    prewarmed = true;
}

class JigsawClipPool : public JigsawPool<JigsawClip> {};
class JigsawPiecePool : public JigsawPool<JigsawPiece> {};

// The picture views of the jigsaw canvas: still images and animated pictures.
class JigsawViewPool : public engine::Component {
  public:
    JigsawPoolStack<engine::Image> ImageAvailable;
    JigsawPoolStack<engine::SkeletonGraphic> SkeletonAvailable;

    bool HasBeenPrewarmed() const { return prewarmed; }
    // `num` of each kind.
    void Prewarm(int num);
    engine::Image* RequestImage() { return ImageAvailable.Request(GetNode()); }
    engine::SkeletonGraphic* RequestSkeleton() { return SkeletonAvailable.Request(GetNode()); }
    std::vector<engine::Image*> RequestImage(int num);
    std::vector<engine::SkeletonGraphic*> RequestSkeleton(int num);
    void ReturnImage(engine::Image* view) { ImageAvailable.Return(GetNode(), view); }
    void ReturnSkeleton(engine::SkeletonGraphic* view) {
        SkeletonAvailable.Return(GetNode(), view);
    }

  private:
    bool prewarmed = false;
};

}  // namespace ZEPT
