#include "ui/InGame.h"

#include <string>

#include "dice/supply/ApplicationModel.h"

namespace ZEPT {

void InGame::Awake() {
    if (numberCounterChannelSO)
        scoreHandler =
            numberCounterChannelSO->Subscribe([this](int score) { OnScoreChange(score); });
}

void InGame::OnDestroy() {
    if (numberCounterChannelSO) numberCounterChannelSO->Unsubscribe(scoreHandler);
}

void InGame::OnEnter() {
    UIBase::OnEnter();
    OnScoreChange(ApplicationModel::Get().CurrentScore);
}

void InGame::OnScoreChange(int score) {
    if (scoreText) scoreText->text = std::to_string(score);
}

}  // namespace ZEPT
