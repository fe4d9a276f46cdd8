#pragma once
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "ui/InGame.h"

class TutorialPage;

namespace game {

// The dice lessons' overlay, built as the top layer of the in-game screen so that it shows and
// hides with it and every popup draws over it: the dimming, the bright cells, the ring at the
// holder, the tap hint, the hint card, the piggy-bank hint and the hand. `holderArea` is the
// holder's area in the world that `camera` shows.
TutorialPage& BuildTutorialPage(ZEPT::InGame& inGame, engine::Node& holderArea,
                                engine::Camera* camera);

}  // namespace game
