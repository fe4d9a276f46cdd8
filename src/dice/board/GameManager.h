#pragma once
#include "engine/core/Component.h"
#include "engine/core/World.h"

// The dice game controller. For now it only registers itself and takes the restart request.
class GameManager : public engine::Component {
  public:
    // The world's controller; null before one is created.
    static GameManager* Instance(engine::World& world);
    void GameRestart();

  protected:
    void Awake() override;
};
