/*
 * Connects the jigsaw game's events to the dice side: camera, menu, sounds and analytics. Awake
 * subscribes to the JigsawManager events and keeps the returned ids, which OnDestroy needs to
 * unsubscribe. Open and close events pass through isInJigaw, so the camera and menu switch once on
 * entry and once on return, however many pictures are opened in between. Scene references are
 * tested before use, so an unset one just drops its effect.
 */
#include "jigsaw/content/TarrowListener.h"

#include "dice/board/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/MainMenu.h"
#include "jigsaw/play/JigsawStatus.h"
#include "services/EventLogChannelSO.h"
#include "services/StatisticsController.h"

using ZEPT::JigsawManager;

void TarrowListener::Awake() {
    engine::World& world = GetWorld();
    openHandler = JigsawManager::OnJigsawOpenInit(world).AddListener(
        [this](const std::string& status, int index) { onJigsawOpen(status, index); });
    completeHandler = JigsawManager::OnJigsawComplete(world).AddListener(
        [this](const std::string& status, int index, float totalSpend) {
            onJigsawComplete(status, index, totalSpend);
        });
    closeHandler = JigsawManager::OnJigsawCloseInit(world).AddListener(
        [this](const std::string& status, int index) { onJigsawClose(status, index); });
    popShowHandler =
        JigsawManager::OnPopDropShowAction(world).AddListener([this] { PlayPopupShow(); });
    popHideHandler =
        JigsawManager::OnPopRaiseHideAction(world).AddListener([this] { PlayPopupHide(); });
    clipDropHandler =
        JigsawManager::OnClipDropRight(world).AddListener([this] { PlayJigsawClipDrop(); });
    changeAnimHandler =
        JigsawManager::OnChangeAnimAction(world).AddListener([this] { PlayPageChange(); });
    chaptersHandler = JigsawManager::OnJigsawChaptersFreshAction(world).AddListener(
        [this] { onJigsawChaptersFresh(); });
}

// The listeners capture this object, so each must be removed from the event it was added to before
// the object goes away; otherwise a later event would call into a destroyed listener.
void TarrowListener::OnDestroy() {
    engine::World& world = GetWorld();
    JigsawManager::OnJigsawOpenInit(world).RemoveListener(openHandler);
    JigsawManager::OnJigsawComplete(world).RemoveListener(completeHandler);
    JigsawManager::OnJigsawCloseInit(world).RemoveListener(closeHandler);
    JigsawManager::OnPopDropShowAction(world).RemoveListener(popShowHandler);
    JigsawManager::OnPopRaiseHideAction(world).RemoveListener(popHideHandler);
    JigsawManager::OnClipDropRight(world).RemoveListener(clipDropHandler);
    JigsawManager::OnChangeAnimAction(world).RemoveListener(changeAnimHandler);
    JigsawManager::OnJigsawChaptersFreshAction(world).RemoveListener(chaptersHandler);
}

void TarrowListener::onJigsawOpen(const std::string& status, int index) {
    // Opening another picture while already in the jigsaw game skips the camera and menu switch,
    // but the start or continue event below is still logged for it.
    if (!isInJigaw) {
        isInJigaw = true;
        if (diceCamera) diceCamera->SetActive(false);
        if (mainMenu) mainMenu->OnjigsawOpen(status, index);
    }
    if (status == ZEPT::OpenStatus::Init)
        LogGameStart(index);
    else if (status == ZEPT::OpenStatus::Continue)
        LogGameContinue(index);
}

// The finish sound plays for every completion event. ShowComplete is left out of the log, so
// showing a finished picture does not count as finishing it again.
void TarrowListener::onJigsawComplete(const std::string& status, int index, float totalSpend) {
    Play(jigsawFinish);
    if (status != ZEPT::CompleteStatus::ShowComplete) LogGameFinish(index, totalSpend);
}

// Only the statuses named here lead back to the dice game. With any other one isInJigaw stays true
// and the camera stays off, so a following open counts as part of the same visit.
void TarrowListener::onJigsawClose(const std::string& status, int index) {
    if (!isInJigaw) return;
    using ZEPT::CloseStatus;
    if (status == CloseStatus::JumpToGame) {
        // The dice view is restored before the game is told to start, so NoPieceToGameStart runs
        // with the camera back on and the menu informed.
        backToDice(status, index);
        if (GameManager* game = GameManager::Instance(GetWorld())) game->NoPieceToGameStart();
        return;
    }
    if (status == CloseStatus::BreakToHome || status == CloseStatus::ShowCompleteToHome ||
        status == CloseStatus::FirstCompleteToHome || status == CloseStatus::RepeatCompleteToHome)
        backToDice(status, index);
}

void TarrowListener::onJigsawChaptersFresh() {
    if (mainMenu) mainMenu->FreshJigsawChapters();
}

// Reverses the switch made in onJigsawOpen. Clearing the flag lets the next open perform that
// switch again and makes further close events do nothing.
void TarrowListener::backToDice(const std::string& status, int index) {
    isInJigaw = false;
    if (diceCamera) diceCamera->SetActive(true);
    if (mainMenu) mainMenu->OnjigsawClose(status, index);
}

void TarrowListener::LogGameStart(int index) {
    if (game_start) game_start->RaiseLog(GetWorld(), {std::to_string(index)});
}

void TarrowListener::LogGameContinue(int index) {
    if (game_continue) game_continue->RaiseLog(GetWorld(), {std::to_string(index)});
}

void TarrowListener::LogGameFinish(int index, float totalSpend) {
    engine::World& world = GetWorld();
    if (game_finish) game_finish->RaiseLog(world, {std::to_string(index), totalSpend});
    // The count is read when the finish is logged, so the property covers this picture only if the
    // manager has already recorded it by the time the event is raised.
    const std::string finished = std::to_string(JigsawManager::GetJigsawFinishCount(world));
    if (StatisticsController* statistics = StatisticsController::Instance(world))
        statistics->SetUserProperty("max_jigsaw_level", finished);
    else
        engine::Log::Debug("User property max_jigsaw_level not sent: no statistics");
}
