#pragma once
#include <string>
#include <vector>

#include "engine/app/SceneManager.h"

namespace game {

class GameApp;

// Scene contents, built in steps under an inactive root (the loading screen shows their
// progress).
std::vector<engine::SceneStep> BuildLoadingScene(GameApp& game, engine::Node& root);
std::vector<engine::SceneStep> BuildMainScene(GameApp& game, engine::Node& root);

// Shared by both scenes: a camera and an overlay canvas filling the screen.
engine::Node& AddCameraAndCanvas(engine::Node& root, const std::string& cameraName);

}  // namespace game
