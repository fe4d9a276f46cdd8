/*
 * Keeps one waiting dice group, either built from loose dice by Init or taken over whole by
 * SetGroup. Both drop the previous group through Clear, and ReturnGroup passes ownership on,
 * leaving the holder empty.
 */
#include "dice/supply/DiceNextHolder.h"

#include "dice/board/Dice.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"

DiceNextHolder::~DiceNextHolder() = default;

void DiceNextHolder::Init(std::vector<Dice*> dices) {
    std::unique_ptr<HolderGroup> made;
    // The count is settled before Clear runs, so an unsupported number of dice leaves the group
    // already parked untouched.
    if (dices.size() == 2) {
        made = std::make_unique<HolderDouble>(GetWorld());
        made->Init(HolderType::Double, std::move(dices));
    } else if (dices.size() == 1) {
        made = std::make_unique<HolderSingle>(GetWorld());
        made->Init(HolderType::Single, std::move(dices));
    } else {
        return;
    }
    Clear();
    GetNode().SetLocalRotation(0);
    group = std::move(made);
}

void DiceNextHolder::SetPosition(engine::Vec3 pos) {
    GetWorld().Get<engine::Tweens>().Kill(GetNode());
    GetNode().SetPosition(pos);
}

void DiceNextHolder::SetGroup(std::unique_ptr<HolderGroup> parked) {
    if (!parked) {
        engine::Log::Warning("DiceNextHolder.SetGroup: no group to park");
        return;
    }
    Clear();
    group = std::move(parked);
    GetNode().SetLocalRotation(-90.0f * static_cast<float>(group->RotateCount()));
    group->SetDiceParent(&GetNode());
    group->ResetScale();
    // A parked pair is drawn at orders 490 and 500, with the two swapped when its turn count is 3.
    group->SetOrder(parkedOrder);
}

std::unique_ptr<HolderGroup> DiceNextHolder::ReturnGroup() {
    return std::move(group);
}

void DiceNextHolder::Clear() {
    if (!group) return;
    group->Reset();
    group.reset();
}
