#pragma once
#include <functional>
#include <vector>

#include "dice/board/DiceTypes.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

class Dice;
class GameManager;

// One board cell: where it is, the die resting on it, its highlight sprites and its status.
// Every change of status goes through the operations below or through the board's merge, clear
// and removal steps; an operation called in the wrong status logs and changes nothing.
class CheckPoint {
  public:
    CheckPoint(int x, int y, int sortingOrder, engine::Node* root, engine::Vec3 localPos,
               CheckPointStatus status, Dice* dice);

    int X() const { return x; }
    int Y() const { return y; }
    int SortingOrder() const { return sortingOrder; }
    engine::Vec3 LocalPos() const { return localPos; }
    engine::Vec3 Pos() const { return pos; }
    CheckPointStatus Status() const { return status; }
    void SetStatus(CheckPointStatus value) { status = value; }
    Dice* GetDice() const { return dice; }
    // The resting die's number; read only while a die is present.
    int DiceNum() const;
    engine::SpriteRenderer* SelectSprite() const { return spriteRenderer; }
    engine::SpriteRenderer* AOSprite() const { return aoSpriteRenderer; }
    engine::SpriteRenderer* BombDiceSprite() const { return bombDiceRenderer; }
    engine::SpriteRenderer* BombNoneSprite() const { return bombNoneRenderer; }

    std::vector<CheckPoint*> RangeLst;
    engine::Vec3 DiceBias;

    void NoneToSelect();
    void SelectToOrigin();
    void OriginToBombSelect();
    // Landing of a dropped die; `callback` runs when the first landing move ends.
    void SelectToDice(Dice* landing, std::function<void()> callback);
    // Bomb landing; `callback` gets the die that was on the cell (null in the wrong status).
    void BombSelectToNone(Dice* bombdice, std::function<void(Dice*)> callback);
    // Replaces the claimed die by a new die of number `type` popping in; `startCallback` runs
    // at once, `callback` when the pop-in ends.
    Dice* MarkToDice(int type, std::function<void()> startCallback, std::function<void()> callback);
    Dice* MarkToNone();
    // Explosion removal: `callback` hears the removed die's number, or 0.
    Dice* BoomToNone(const std::function<void(int)>& callback);
    void SetDice(int diceNum);
    void Reset();

    void ShowSprite();
    void RemoveSprite();
    void ShowAO();
    void RemoveAO();
    void ShowBombDiceSprite();
    void RemoveBombDiceSprite();
    void ShowBombNoneSprite();
    void RemoveBombNoneSprite();

    void ResetDiceSortOrder();
    void ResetDicePosition();
    bool HasPiece() const;
    void TrySetPiece();
    // Shock wave: the die moves out by `bias` and back, starting after `delayTime`.
    void BoomSpread(engine::Vec3 bias, float delayTime);
    void ShakeDice();

  private:
    GameManager* Manager() const;
    void WarnAlready(const char* what) const;
    void ErrorNot(const char* what) const;

    int x, y;
    int sortingOrder;
    engine::Node* root;
    engine::Vec3 localPos;
    engine::Vec3 pos;
    CheckPointStatus status;
    Dice* dice;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::SpriteRenderer* aoSpriteRenderer = nullptr;
    engine::SpriteRenderer* bombDiceRenderer = nullptr;
    engine::SpriteRenderer* bombNoneRenderer = nullptr;
};
