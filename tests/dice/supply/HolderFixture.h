#pragma once
// A started dice game with the scene's holder under the player's finger: groups are given to the
// holder directly, and the pointer is driven in screen points through the dice camera.
#include <vector>

#include "dice/board/BoardFixture.h"
#include "dice/supply/DiceHolder.h"
#include "engine/render/Camera.h"

class HolderFixture : public BoardFixture {
  protected:
    DiceHolder* holder = nullptr;

    void SetUp() override {
        BoardFixture::SetUp();
        holder = Holder();
        ASSERT_NE(holder, nullptr);
        ASSERT_NE(holder->mainCamera, nullptr);
        ASSERT_NE(holder->GetNode().Parent(), nullptr);
    }

    // A started game on the given board with the holder empty.
    void Begin(const std::vector<Cell>& cells = {}) {
        StartWith(cells);
        StepUntil([&] { return !Board()->MergingLock(); });
        // Let the scene's deal arrive first, so it cannot replace a group given afterwards.
        StepUntil([&] { return holder->Group() && holder->CanHold(); }, 3);
        holder->ResetStatus();
        host.Frames(1);
    }

    // Gives the holder a group of these numbers (one: a single, two: a pair) in its places.
    HolderGroup& Give(const std::vector<int>& numbers) {
        holder->ResetStatus();
        engine::Node& node = holder->GetNode();
        const bool pair = numbers.size() == 2;
        std::vector<Dice*> dice;
        for (size_t i = 0; i < numbers.size(); ++i) {
            const engine::Vec3 local =
                pair ? (i == 0 ? holder->LeftPos : holder->RightPos) : holder->CenterPos;
            // Bomb dice come from their own factory only when asked for without a parent.
            Dice* d = Game()->GetDice(numbers[i], node.TransformPoint(local), 0);
            d->GetNode().SetParent(&node, true);
            dice.push_back(d);
        }
        holder->Init(pair ? HolderType::Double : HolderType::Single, dice);
        return *holder->Group();
    }

    engine::Vec2 Screen(engine::Vec3 world) {
        return Board()->mainCamera->GetComponent<engine::Camera>()->WorldToScreenPoint(world);
    }
    engine::Vec3 Home() { return holder->GetNode().Parent()->Position(); }

    void Down(engine::Vec3 world) {
        host.PointerDown(Screen(world));
        host.Frames(1);
    }
    void Move(engine::Vec3 world) {
        host.PointerMove(Screen(world));
        host.Frames(1);
    }
    void Up(engine::Vec3 world) {
        host.PointerUp(Screen(world));
        host.Frames(1);
    }
    void Tap() {
        Down(Home());
        Up(Home());
    }

    // Presses the holder, drags over `frames` frames until die 0 is over `target` (or, with
    // `pointerAt`, until the pointer itself is there) and holds it there, not yet released; the
    // pointer's world point.
    engine::Vec3 DragTo(engine::Vec3 target, int frames = 8, bool pointerAt = false) {
        const engine::Vec3 start = Home();
        engine::Vec3 offset{};
        if (!pointerAt && holder->Group() && !holder->Group()->DiceGroup().empty())
            offset = holder->Group()->DiceGroup()[0]->GetNode().Position() -
                     holder->GetNode().Position();
        const engine::Vec3 end = pointerAt ? target : target - DiceHolder::biasPos - offset;
        Down(start);
        for (int i = 1; i <= frames; ++i) Move(start + (end - start) * (float(i) / frames));
        Move(end);  // the holder follows the finger from the frame after the drag starts
        return end;
    }
    void DropOn(engine::Vec3 target, bool pointerAt = false) { Up(DragTo(target, 8, pointerAt)); }
    // The centre of a cell plus the dice bias: where a die rests on it.
    engine::Vec3 CellSpot(int x, int y) { return At(x, y)->Pos() + At(x, y)->DiceBias; }
};
