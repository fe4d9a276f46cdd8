/*
 * Turns pointer input into moves of the held dice group. While the game is running, Update takes a
 * press on the parent node as isDrag, and enough speed or distance turns that into isMove. On
 * release a moved group lands on the board or travels home, while one that never moved is turned.
 * The holder owns its group from Init until ReturenHolderGroup hands it over or ResetStatus drops
 * it, and canHold blocks presses while there is nothing to take or the group is travelling back.
 */
#include "dice/supply/DiceHolder.h"

#include "core/AudioCueEventChannelSO.h"
#include "dice/board/CheckerBoardManager.h"
#include "dice/board/Dice.h"
#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "dice/supply/TutorialPage.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

using engine::Vec3;

DiceHolder::~DiceHolder() = default;

void DiceHolder::Start() {
    // A group dealt before the first frame stays; otherwise start from a clean, empty holder.
    if (!group) ResetStatus();
}

void DiceHolder::takeGroup() {
    if (!group) return;
    engine::Log::Error("origin group not destory yet!");
    // The replaced group's dice would otherwise stay on screen, owned by nobody.
    group->Reset();
    group.reset();
}

// Builds a new group around loose dice. Unlike the overload below, it leaves the node's rotation
// and the dice's parents as they are.
void DiceHolder::Init(HolderType type, std::vector<Dice*> dices) {
    takeGroup();
    holderType = type;
    if (type == HolderType::Double)
        group = std::make_unique<HolderDouble>(GetWorld());
    else
        group = std::make_unique<HolderSingle>(GetWorld());
    group->Init(type, std::move(dices));
    canHold = true;
}

void DiceHolder::Init(std::unique_ptr<HolderGroup> holderGroup) {
    if (!holderGroup) {
        engine::Log::Error("DiceHolder.Init: no group to hold");
        return;
    }
    takeGroup();
    holderType = holderGroup->Type();
    group = std::move(holderGroup);
    // A group that arrives already turned keeps its look: three earlier turns put the node at -270
    // degrees.
    GetNode().SetLocalRotation(-90.0f * static_cast<float>(group->RotateCount()));
    group->SetDiceParent(&GetNode());
    group->ResetScale();
    group->ResetSort();
    canHold = true;
}

void DiceHolder::ResetStatus() {
    // A move back or a turn still running would otherwise finish on the next group.
    GetWorld().Get<engine::Tweens>().Kill(GetNode());
    isRotate = false;
    GetNode().SetLocalPosition({});
    GetNode().SetLocalRotation(0);
    orignPos = GetNode().Position();
    isMove = canHold = isDrag = false;
    if (group) {
        group->Reset();
        group.reset();
    }
}

bool DiceHolder::IsSingleBomgGroup() const {
    return group && group->IsSingleBomb();
}

std::unique_ptr<HolderGroup> DiceHolder::ReturenHolderGroup() {
    // Nothing left to press until the next group comes.
    canHold = false;
    isDrag = isMove = false;
    // The move leaves the member null, so the next Init finds no old group to destroy and the dice
    // survive with the caller.
    return std::move(group);
}

bool DiceHolder::tutorialHandActive() const {
    const int diamondStep = ApplicationModel::Get().TutorialDiamondStep;
    return ApplicationModel::ShouldTutorial() || diamondStep == 1 || diamondStep == 2;
}

Vec3 DiceHolder::pointerWorldPos() const {
    const engine::Camera* camera =
        mainCamera ? mainCamera->GetComponent<engine::Camera>() : nullptr;
    // The pointer is projected onto the holder's own depth, so distances and drag positions stay
    // in one plane.
    const float z = GetNode().Position().z;
    if (!camera) return {0, 0, z};
    return GetWorld().Get<engine::Input>().PointerWorldPoint(*camera, z);
}

void DiceHolder::Update(float dt) {
    const GameManager* manager = GameManager::Instance(GetWorld());
    if (!manager || manager->GameState() != DiceGameState::Ingame) return;
    const auto& input = GetWorld().Get<engine::Input>();
    const bool handActive = tutorialHandActive();

    if (input.GetPointerDown()) {
        OnPointerDown();
        if (handActive && tutorial) tutorial->CloseHandIdle();
    }

    if (isDrag) {
        const Vec3 p = pointerWorldPos();
        if (isMove) {
            orignPos = p + biasPos;
            GetNode().SetPosition(orignPos);
            // Called for its effect, not its answer: it renews the aimed cells as the group moves
            // over the board.
            if (group) group->CanDrop();
        } else {
            const int step = ApplicationModel::GetTutorialStep();
            // The rotation lessons keep the group in place.
            const bool locked = step == 2 || step == 4;
            // Until the drag starts, orignPos holds the pointer of the previous frame, so this is
            // its current speed. With dt 0.016, a step of 0.2 is 12.5 units per second and starts
            // the drag at once; a step of 0.1 is 6.25 and must wait for the distance test.
            const bool fast = dt > 0 && Vec3::Distance(p, orignPos) / dt > dragStartSpeed;
            if (!locked && (fast || Vec3::Distance(p, pointDownPos) > dragStartDistance)) {
                isMove = true;
                orignPos = p + biasPos;
                if (group) group->PickUp();
            } else {
                orignPos = p;
            }
        }
    }

    // A release missed while the game was not running ends the drag as soon as it runs again.
    if (isDrag && !input.GetPointer()) OnPointerUp();

    if (!isDrag && handActive && tutorial) tutorial->HandIdleCheck(dt);
}

bool DiceHolder::IsPointerOverUIButton() const {
    engine::World& world = GetWorld();
    const engine::Vec2 screen = world.Get<engine::Input>().PointerPosition();
    // Looks through all hits and up their parents, so a label inside a button counts as the
    // button.
    for (const engine::UIRaycastResult& hit : engine::EventSystem::Of(world).RaycastAll(screen)) {
        if (!hit.node) continue;
        if (const auto* button = hit.node->GetComponentInParent<engine::Button>()) {
            engine::Log::Debug("btn: " + button->GetNode().Name());
            return true;
        }
    }
    return false;
}

void DiceHolder::OnPointerDown() {
    if (!canHold || !group) return;
    if (const auto* board = CheckerBoardManager::Instance(GetWorld());
        board && board->MergingLock())
        return;
    if (IsPointerOverUIButton()) return;
    // A popup's backdrop lying over the holder takes the press, not the group behind it.
    if (GetWorld().Get<engine::Input>().IsPointerOverUI()) return;
    if (tutorial && tutorial->TutorialPigShowed) return;
    const Vec3 p = pointerWorldPos();
    // The zero direction makes the ray a point test at the pointer.
    const engine::RaycastHit2D hit =
        GetWorld().Get<engine::Physics2D>().Raycast({p.x, p.y}, {0, 0}, 100, holderLayerMask);
    if (!hit || hit.node != GetNode().Parent()) return;
    isDrag = true;
    // Both start at the press point, so the movement test later in this same frame sees no
    // distance and no speed.
    orignPos = pointDownPos = p;
}

void DiceHolder::OnPointerUp() {
    if (isMove) {
        if (group && group->CanDrop()) {
            // Landing must come before ResetStatus: it empties the group's dice list, so the reset
            // finds nothing to destroy. In the other order the dice just placed would be
            // destroyed.
            group->FlyToCheckerBoard();
            ResetStatus();
        } else {
            moveBack();
            if (group) group->ResetAim();
        }
    } else if (isDrag) {
        rotateHolder();
    }
    isDrag = isMove = false;
}

void DiceHolder::moveBack() {
    // Presses stay blocked until the group is home. The callback asks for the group again because
    // it may have been handed over during the flight.
    canHold = false;
    const engine::Node* parent = GetNode().Parent();
    const Vec3 home = parent ? parent->Position() : Vec3{};
    GetWorld()
        .Get<engine::Tweens>()
        .Move(GetNode(), home, flyBackSpeed)
        .SetSpeedBased()
        .OnComplete([this] {
            play(putDownAudioCueSO);
            if (group) group->Idle();
            canHold = group != nullptr;
        });
}

// Starts the node's quarter turn and lets the group count it. The callback runs after that count
// has changed, so it settles on the new angle: the first turn ends at -90, and the fourth, whose
// count wraps to 0, ends at 0 instead of -360.
void DiceHolder::turn() {
    GetWorld()
        .Get<engine::Tweens>()
        .LocalRotate(GetNode(), GetNode().LocalRotation() - 90, rotateTime)
        .OnComplete([this] {
            // Settle on the exact quarter so turns never drift.
            if (group)
                GetNode().SetLocalRotation(-90.0f * static_cast<float>(group->RotateCount()));
            isRotate = false;
        });
    group->Rotate(rotateTime);
    play(rotateAudioCueSO);
}

void DiceHolder::rotateHolder() {
    if (isRotate) return;
    // Taken before the checks, so each early return has to give it back; after a real turn the
    // callback in turn() clears it.
    isRotate = true;
    if (!group || group->Type() == HolderType::Single) {
        isRotate = false;
        return;
    }
    if (ApplicationModel::ShouldTutorial()) {
        const int step = ApplicationModel::GetTutorialStep();
        // During the tutorial a tap turns the pair in the two rotation lessons alone, and that
        // turn also advances the lesson.
        if (step != 2 && step != 4) {
            isRotate = false;
            return;
        }
        turn();
        ApplicationModel::MarkRotete();
        ApplicationModel::NextTutorialStep();
        if (tutorial) tutorial->ShowStep(ApplicationModel::GetTutorialStep());
        return;
    }
    turn();
    ApplicationModel::MarkRotete();
}

void DiceHolder::TutorialRotate() {
    // Logs the opposite of isRotate: "True" means no turn is running. Unlike a tap, this path
    // neither marks the rotation nor advances the tutorial.
    engine::Log::Info(std::string("TutorialRotate: ") + (isRotate ? "False" : "True"));
    if (isRotate || !group || group->Type() == HolderType::Single) return;
    isRotate = true;
    turn();
}

void DiceHolder::play(const AudioCueSO* cue) {
    if (audioEventSO && cue) audioEventSO->RaiseEvent(*cue, GetNode().Position());
}
