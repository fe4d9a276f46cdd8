// The jigsaw controller's game flow: opening, closing, restarting and moving on to the next
// picture behind the transition, the builds, drop routing, the record copy and completion.
#include <algorithm>
#include <array>
#include <string>

#include "core/DelayToInvoke.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawDataController.h"
#include "jigsaw/content/JigsawDownloadCache.h"
#include "jigsaw/play/JigsawBoardController.h"
#include "jigsaw/play/JigsawCanvas.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawClipGroup.h"
#include "jigsaw/play/JigsawGameChangeAnim.h"
#include "jigsaw/play/JigsawRecordRepair.h"
#include "jigsaw/play/JigsawScrollController.h"
#include "jigsaw/play/JigsawScrollView.h"
#include "jigsaw/play/JigsawSettings.h"
#include "jigsaw/play/JigsawStatus.h"
#include "ui/UIManager.h"

namespace ZEPT {

namespace {

constexpr const char* kTutorialKey = "jigsaw_tutorial";

// The tutorial's pieces (the top-left corner of the 6 by 8 grid) and their board places.
constexpr std::array<int, 6> tutorialIndexLst = {42, 43, 44, 36, 30, 37};
// Matched by slot with tutorialIndexLst: the fourth place, (3.2, 3.7), belongs to the fourth
// piece, 36.
constexpr std::array<engine::Vec2, 6> tutorialPosLst = {
    engine::Vec2{2.6f, -2.7f}, engine::Vec2{-0.3f, 2.9f}, engine::Vec2{2.5f, 0.2f},
    engine::Vec2{3.2f, 3.7f},  engine::Vec2{0, 0},        engine::Vec2{-2.6f, -2.7f}};

// The static side of the controller, one per world.
class JigsawGameState : public engine::System {
  public:
    // Tick is empty, so the phase has no effect on play; being a system is what ties this state to
    // one world.
    static constexpr engine::Phase kPhase = engine::Phase::Late;
    bool isGameStart = false;
    JigsawManager::StatusEvent openBefore, openInit, openAfter, closeBefore, closeInit, closeAfter;
    engine::Callbacks<const std::string&, int, float> complete;
    engine::Callbacks<> popDropShow, popRaiseHide;
    void Tick(engine::World&, float) override {}
};

// The transition callbacks keep this reference and use it after the starting call has returned, so
// the state has to stay at the same address while a transition runs.
JigsawGameState& state(engine::World& world) {
    return world.Get<JigsawGameState>();
}

// The controller with its store, or null with a warning naming the operation.
JigsawManager* ready(engine::World& world, const char* operation) {
    JigsawManager* manager = JigsawManager::Instance(world);
    // A non-null result lets the callers use the store, board, tray and canvas without further
    // checks. The camera is not part of the test, which is why it is checked wherever it is used.
    if (!manager || !manager->DataController() || !manager->BoardController() ||
        !manager->ScrollController() || !manager->Canvas()) {
        engine::Log::Warning(std::string("JigsawManager.") + operation + ": no jigsaw scene");
        return nullptr;
    }
    return manager;
}

// Whether picture `index` is loaded with its image: the one place that asks the downloads.
bool hasLoadedPicture(engine::World& world, int index) {
    auto* downloads = world.Find<JigsawDownloadCache>();
    const JigsawAssetsBundleHandler* handler =
        downloads ? downloads->AssetsHandler(index) : nullptr;
    // A handler alone is not enough, since its view data or the sprite in it may still be absent.
    return handler && handler->ViewData && handler->ViewData->sprite;
}

// A picture that cannot be built is refused, as a failed download is: with the network popup.
void refuse(engine::World& world, const char* operation, int index) {
    engine::Log::Warning(std::string("JigsawManager.") + operation + ": picture " +
                         std::to_string(index) + " has no loaded image");
    if (auto* ui = UIManager::Instance(world)) ui->ShowPopUp(UIType::NetIssuePopUp);
}

const char* closeStatusOf(const std::string& completeStatus) {
    if (completeStatus == CompleteStatus::ShowComplete) return CloseStatus::ShowCompleteToHome;
    if (completeStatus == CompleteStatus::FirstComplete) return CloseStatus::FirstCompleteToHome;
    // Any status other than the two above, not just a repeat completion, ends up here.
    return CloseStatus::RepeatCompleteToHome;
}

// The current record made to fit this picture; a repair is logged once and saved with it.
JigsawProgressData& takeRecord(JigsawDataController& data, int index) {
    // The store gives a piece list of the wrong length a new one, every piece in the tray.
    const JigsawProgressData stored = data.GetJigsawProgressData(index);
    // Judged on a copy taken before InitData, because afterwards the list may already have been
    // replaced and the mismatch would no longer show.
    const bool wrongCount =
        stored.data && static_cast<int>(stored.data->size()) != stored.PieceCount();
    JigsawProgressData& record = data.InitData(index);
    auto fixes = JigsawRecordRepair::Repair(record, JigsawSettings::Range().BoardRange(),
                                            JigsawSettings::Order().GroupFirstOrder());
    if (wrongCount) fixes.insert(fixes.begin(), "piece count");
    if (!fixes.empty()) {
        std::string text = "JigsawManager: record " + record.id + " repaired:";
        for (const auto& f : fixes) text += " " + f + ",";
        // Each fix adds a trailing comma, and this drops the last one.
        text.pop_back();
        engine::Log::Warning(text);
    }
    return record;
}

}  // namespace

bool JigsawManager::IsGameStart(engine::World& world) {
    return state(world).isGameStart;
}

JigsawManager::StatusEvent& JigsawManager::OnJigsawOpenBefore(engine::World& w) {
    return state(w).openBefore;
}
JigsawManager::StatusEvent& JigsawManager::OnJigsawOpenInit(engine::World& w) {
    return state(w).openInit;
}
JigsawManager::StatusEvent& JigsawManager::OnJigsawOpenAfter(engine::World& w) {
    return state(w).openAfter;
}
JigsawManager::StatusEvent& JigsawManager::OnJigsawCloseBefore(engine::World& w) {
    return state(w).closeBefore;
}
JigsawManager::StatusEvent& JigsawManager::OnJigsawCloseInit(engine::World& w) {
    return state(w).closeInit;
}
JigsawManager::StatusEvent& JigsawManager::OnJigsawCloseAfter(engine::World& w) {
    return state(w).closeAfter;
}
engine::Callbacks<const std::string&, int, float>& JigsawManager::OnJigsawComplete(
    engine::World& w) {
    return state(w).complete;
}
engine::Callbacks<>& JigsawManager::OnPopDropShowAction(engine::World& w) {
    return state(w).popDropShow;
}
engine::Callbacks<>& JigsawManager::OnPopRaiseHideAction(engine::World& w) {
    return state(w).popRaiseHide;
}

void JigsawManager::GameOpen(engine::World& world, int index, OpenCallback beforeOpen,
                             OpenCallback initOpen, OpenCallback afterOpen) {
    JigsawGameState& s = state(world);
    if (s.isGameStart) return;
    JigsawManager* m = ready(world, "GameOpen");
    if (!m) return;
    // Every refusal comes before the flag is set, so a failed open leaves no game marked as
    // running and a later call can try again.
    if (!hasLoadedPicture(world, index)) {
        refuse(world, "GameOpen", index);
        return;
    }
    s.isGameStart = true;
    JigsawProgressData& record = takeRecord(*m->DataController(), index);
    m->Recycle();
    // Read once and captured by value, so the callbacks and events of this opening all report the
    // same status even if building or playing changes the record.
    const std::string open = record.GetOpenStatus();
    if (beforeOpen) beforeOpen(open);
    s.openBefore.Invoke(open, index);
    ChangeAnim(
        world,
        [m, &s, open, index, initOpen] {
            // The record is fetched again from the store here, not captured by reference, as this
            // runs later, in the middle of the transition.
            m->build(*m->DataController()->ProgressData(), true);
            if (initOpen) initOpen(open);
            s.openInit.Invoke(open, index);
        },
        [m, &s, open, index, afterOpen] {
            m->openEnd();
            if (afterOpen) afterOpen(open);
            s.openAfter.Invoke(open, index);
        });
}

// Runs when the transition ends. The completion check is needed here because a picture opened with
// every piece in place has no further status change to trigger it; with no last clip, the effect
// uses its default position.
void JigsawManager::openEnd() {
    jigsawScrollController->OnScrollMove();
    checkComplete(nullptr);
}

void JigsawManager::GameClose(engine::World& world, const std::string& closeStatus) {
    JigsawGameState& s = state(world);
    if (!s.isGameStart) return;
    JigsawManager* m = ready(world, "GameClose");
    if (!m) return;
    // Cleared before the transition starts, so a second close, a restart or a move to the next
    // picture during it returns at once.
    s.isGameStart = false;
    JigsawDataController& data = *m->DataController();
    // Saving here is for leaving midway. A finished picture has already been saved by
    // checkComplete.
    if (closeStatus == CloseStatus::BreakToHome) data.CloseSave();
    // Taken now so that all three close events name the same picture; -1 stands for no current
    // record.
    const int index = data.ProgressData() ? data.ProgressData()->index : -1;
    s.closeBefore.Invoke(closeStatus, index);
    ChangeAnim(
        world,
        [m, &s, closeStatus, index] {
            // The scene is hidden in the middle of the transition, while the clips go back to the
            // pool at its end.
            m->hideScene();
            s.closeInit.Invoke(closeStatus, index);
        },
        [m, &s, closeStatus, index] {
            m->Recycle();
            s.closeAfter.Invoke(closeStatus, index);
        });
}

void JigsawManager::GameRestart(engine::World& world, int index) {
    JigsawGameState& s = state(world);
    if (!s.isGameStart) return;
    JigsawManager* m = ready(world, "GameRestart");
    if (!m) return;
    if (!hasLoadedPicture(world, index)) {
        refuse(world, "GameRestart", index);
        return;
    }
    // Stays false until the end callback, so calls that need a running game are ignored while the
    // picture is being rebuilt.
    s.isGameStart = false;
    const std::string close = CloseStatus::RestartToSelf;
    s.closeBefore.Invoke(close, index);
    ChangeAnim(
        world,
        [m, &s, close, index] {
            s.closeInit.Invoke(close, index);
            // The old clips go back and the close events finish before the progress is cleared, so
            // close listeners run against the old progress. Only then is the record taken again
            // and the open sequence started.
            m->Recycle();
            s.closeAfter.Invoke(close, index);
            m->DataController()->ClearProgress(index);
            JigsawProgressData& record = takeRecord(*m->DataController(), index);
            s.openBefore.Invoke(OpenStatus::Init, index);
            // The tutorial is not allowed on a restart, even for picture 0 with its flag still
            // unset.
            m->build(record, false);
            s.openInit.Invoke(OpenStatus::Init, index);
        },
        [m, &s, index] {
            s.isGameStart = true;
            m->openEnd();
            s.openAfter.Invoke(OpenStatus::Init, index);
        });
}

void JigsawManager::GameToNext(engine::World& world, int index) {
    JigsawGameState& s = state(world);
    if (!s.isGameStart) return;
    JigsawManager* m = ready(world, "GameToNext");
    if (!m) return;
    // Cleared before the fetch, which may take a while, so repeated requests for the next picture
    // do not start a second one.
    s.isGameStart = false;
    const JigsawProgressData* current = m->DataController()->ProgressData();
    const int preIndex = current ? current->index : -1;
    // The next picture is fetched first: one that cannot be loaded is refused before the
    // transition, and the open picture stays as it is.
    FetchViewData(world, index,
                  [m, &s, index, preIndex](std::shared_ptr<const JigsawViewData> view) {
                      engine::World& w = m->GetWorld();
                      if (!view || !view->sprite || !hasLoadedPicture(w, index)) {
                          // The current game was neither closed nor recycled, so setting the flag
                          // again is all it takes to carry on with it.
                          s.isGameStart = true;
                          refuse(w, "GameToNext", index);
                          return;
                      }
                      const std::string close = CloseStatus::NextToSelt;
                      // Close events carry the picture being left and open events the one being
                      // entered: going from 3 to 4, the former report 3 and the latter 4.
                      s.closeBefore.Invoke(close, preIndex);
                      ChangeAnimWithJigsawViewLoad(
                          w, index,
                          [m, &s, close, index, preIndex] {
                              s.closeInit.Invoke(close, preIndex);
                              m->Recycle();
                              s.closeAfter.Invoke(close, preIndex);
                              JigsawProgressData& record = takeRecord(*m->DataController(), index);
                              s.openBefore.Invoke(OpenStatus::Init, index);
                              m->build(record, false);
                              s.openInit.Invoke(OpenStatus::Init, index);
                          },
                          [m, &s, index] {
                              s.isGameStart = true;
                              m->openEnd();
                              s.openAfter.Invoke(OpenStatus::Init, index);
                          });
                  });
}

// Runs the fade and the loading side by side and calls middleCallback once both are over. The view
// passed by the fetch is ignored, so the callback has to take what it needs from the store.
void JigsawManager::ChangeAnimWithJigsawViewLoad(engine::World& world, int index,
                                                 std::function<void()> middleCallback,
                                                 std::function<void()> endCallback) {
    JigsawManager* m = Instance(world);
    JigsawGameChangeAnim* anim = m ? m->GameChangeAnim() : nullptr;
    // With no animation object the plain transition is used, and nothing is fetched on this path.
    if (!anim) {
        ChangeAnim(world, std::move(middleCallback), std::move(endCallback));
        return;
    }
    const float fadeIn = anim->DoStartAnim(nullptr);
    const double noted = world.GetTime().time;
    FetchViewData(world, index,
                  [&world, anim, fadeIn, noted, middle = std::move(middleCallback),
                   end = std::move(endCallback)](std::shared_ptr<const JigsawViewData>) {
                      // What is left of the fade once the fetch answers. With a fade of 0.5
                      // seconds and a fetch of 0.2, the middle step waits another 0.3; a fetch of
                      // 0.8 gives -0.3 and it runs at once.
                      const float delay = fadeIn - static_cast<float>(world.GetTime().time - noted);
                      engine::Log::Info("FetchViewData with delay : " + std::to_string(delay));
                      // Holds copies of both callbacks, because it may run after the fetch
                      // callback has returned.
                      auto finish = [anim, middle, end] {
                          if (middle) middle();
                          anim->DoEndAnim(end);
                      };
                      if (delay <= 0)
                          finish();
                      else
                          DelayToInvoke::DelayToInvokeBySecond(finish, delay);
                  });
}

// Moves on when the index can be played and otherwise closes the game with closeStatus, which has
// no use in the successful case. A negative index is an expected input:
// GetNextNoCompleteJigsawIndex returns -1 when nothing is left.
void JigsawManager::StartByIndex(engine::World& world, int index, const std::string& closeStatus,
                                 int) {
    if (index < 0) {
        engine::Log::Info("Current Index Error: value is -1");
        GameClose(world, closeStatus);
    } else if (index >= GetJigsawCount(world)) {
        engine::Log::Info("Next Index Error: out of range");
        GameClose(world, closeStatus);
    } else if (index >= GetCurrentPieceLockIndex(world)) {
        engine::Log::Info("Next Index Error: out of lock range");
        GameClose(world, closeStatus);
    } else {
        GameToNext(world, index);
    }
}

void JigsawManager::JumpToGame(engine::World& world, const std::string&) {
    GameClose(world, CloseStatus::JumpToGame);
}

void JigsawManager::NoPiecePopShow(engine::World& world, const std::string& closeStatus) {
    if (JigsawManager* m = ready(world, "NoPiecePopShow")) m->Canvas()->ShowNoPiecePop(closeStatus);
}

// Looks strictly after preIndex and does not wrap round to earlier pictures. With 10 pictures and
// preIndex 3 it tries 4 to 9; any negative preIndex starts at 0.
int JigsawManager::GetNextNoCompleteJigsawIndex(engine::World& world, int preIndex) {
    const int count = GetJigsawCount(world);
    for (int i = std::max(preIndex + 1, 0); i < count; ++i)
        if (!IsJigsawComplete(world, i)) return i;
    return -1;
}

void JigsawManager::loadTutorialFlag() {
    // The default of 0 means not yet done, so a player with no stored value gets the tutorial.
    jigsaw_tutorial = JigsawDataController::ReadInt(kTutorialKey, 0);
}

bool JigsawManager::NeedTutorial(engine::World& world) {
    JigsawManager* m = Instance(world);
    // Without a controller the answer is no.
    return m && m->jigsaw_tutorial == 0;
}

void JigsawManager::EndTutorial(engine::World& world) {
    JigsawManager* m = ready(world, "EndTutorial");
    if (!m) return;
    // Brings up the tray and the strip that tutorialGenerate left out of view.
    m->ScrollController()->GetNode().SetActive(true);
    if (JigsawScrollView* strip = m->Canvas()->ScrollView()) strip->GetNode().SetActive(true);
    // The member serves the rest of this session and the stored value later ones, so the two have
    // to change together.
    m->jigsaw_tutorial = 1;
    JigsawDataController::WriteInt(kTutorialKey, 1);
}

void JigsawManager::build(JigsawProgressData& record, bool allowTutorial) {
    // All three conditions must hold. GameOpen is the one caller that allows the tutorial, so it
    // appears when picture 0 is opened, not when it is reached by a restart or from another
    // picture.
    if (allowTutorial && record.index == 0 && jigsaw_tutorial == 0)
        tutorialGenerate(record);
    else
        generate(record);
}

// Splits the record into tray and board. The tray needs just piece numbers, the board whole
// entries, and completed pieces count as board pieces. With 40 pieces in the tray, 5 loose on the
// board and 3 complete, the lists hold 40 and 8 and restClipNumber is 45.
void JigsawManager::generate(JigsawProgressData& record) {
    std::vector<int> trayList;
    std::vector<JigsawClipProgressData> boardList;
    restClipNumber = 0;
    for (const JigsawClipProgressData& entry : *record.data) {
        if (entry.Status == ClipStatus::Scroll)
            trayList.push_back(entry.Index);
        else
            boardList.push_back(entry);
        if (entry.Status != ClipStatus::Complete) ++restClipNumber;
    }
    fillTrayAndBoard(record, trayList, boardList);
    showScene();
}

// Overwrites the record's placement with the fixed tutorial layout, whatever was saved before. The
// piece numbers are used as direct indices up to 44, so the record needs at least 45 pieces.
void JigsawManager::tutorialGenerate(JigsawProgressData& record) {
    restClipNumber = record.PieceCount();
    std::vector<int> trayList;
    auto& pieces = *record.data;
    const float depth = JigsawSettings::Depth().dropDepth + JigsawSettings::Depth().baseDepth;
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        // The offset of the match is also the slot of its place: piece 30 is found at offset 4 and
        // so goes to (0, 0).
        auto k = std::find(tutorialIndexLst.begin(), tutorialIndexLst.end(), i);
        if (k == tutorialIndexLst.end()) {
            pieces[i].Status = ClipStatus::Scroll;
            trayList.push_back(i);
            continue;
        }
        const engine::Vec2 at = tutorialPosLst[k - tutorialIndexLst.begin()];
        // Clearing the group keeps generateClips from joining these pieces to a group left in the
        // record.
        pieces[i].Group = -1;
        pieces[i].Status = ClipStatus::Board;
        pieces[i].BoradPosition = std::array<float, 3>{at.x, at.y, depth};
    }
    // Overrides the Board status set in the loop, so the tutorial starts with piece 42 already in
    // place.
    pieces[tutorialIndexLst[0]].Status = ClipStatus::Complete;
    std::vector<JigsawClipProgressData> boardList;
    // Copied after the statuses are final, since the board works from these copies. They follow
    // the tutorial's order, not the piece numbers.
    for (int i : tutorialIndexLst) boardList.push_back(pieces[i]);
    fillTrayAndBoard(record, trayList, boardList);
    // The tray stays hidden until the tutorial ends.
    if (jigsawCamera) jigsawCamera->GetNode().SetActive(true);
    jigsawCanvas->Show();
    if (JigsawScrollView* strip = jigsawCanvas->ScrollView()) strip->GetNode().SetActive(false);
    jigsawBoardController->GetNode().SetActive(true);
    std::vector<JigsawClip*> clips;
    // Has to follow fillTrayAndBoard, which empties and refills the clip list; pointers taken
    // earlier would belong to the previous build.
    for (int i : tutorialIndexLst) clips.push_back(allclipLst[i]);
    jigsawCanvas->ShowTutorial(clips, jigsawBoardController->CompleteTrans);
}

void JigsawManager::fillTrayAndBoard(JigsawProgressData& record, const std::vector<int>& trayList,
                                     const std::vector<JigsawClipProgressData>& boardList) {
    // Clips come first because the tray and the board are handed piece numbers and record entries,
    // not clips, and those refer to the list built here.
    generateClips(record);
    jigsawScrollController->Init(record.side, randomSort(trayList));
    jigsawBoardController->Init(boardList);
    jigsawBoardController->SetMaxScale(1);
}

// Shuffles by inserting each piece at a random place among those already placed. With 5 and 9
// placed, inserting 12 at position 1 gives 5, 12, 9. The first piece skips the draw, as there is
// no range to draw from yet.
std::vector<int> JigsawManager::randomSort(const std::vector<int>& list) {
    std::vector<int> sorted;
    engine::Random& random = GetWorld().GetRandom();
    for (int index : list) {
        const int n = static_cast<int>(sorted.size());
        const int at = n == 0 ? 0 : random.Range(0, n);
        sorted.insert(sorted.begin() + at, index);
    }
    return sorted;
}

void JigsawManager::showScene() {
    if (jigsawCamera) jigsawCamera->GetNode().SetActive(true);
    jigsawCanvas->Show();
    jigsawScrollController->GetNode().SetActive(true);
    jigsawBoardController->GetNode().SetActive(true);
}

// Undoes showScene for the same four parts. No clips are released here; the callers recycle them
// separately.
void JigsawManager::hideScene() {
    jigsawCanvas->Hide();
    jigsawScrollController->GetNode().SetActive(false);
    jigsawBoardController->GetNode().SetActive(false);
    if (jigsawCamera) jigsawCamera->GetNode().SetActive(false);
}

JigsawClip* JigsawManager::Request(int index) {
    if (index < 0 || index >= static_cast<int>(allclipLst.size())) {
        engine::Log::Error("index out of clips range");
        return nullptr;
    }
    JigsawClip* clip = allclipLst[index];
    // An active clip is reported but still returned, so null means just that the index was out of
    // range. generateClips leaves clips inactive, which makes an active one a sign that it is
    // already in use.
    if (clip->GetNode().ActiveSelf())
        engine::Log::Error("clip " + std::to_string(index) +
                           " is active in world, please check your control");
    return clip;
}

ClipStatus JigsawManager::GetClipStatusByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(allclipLst.size())) {
        engine::Log::Error("index " + std::to_string(index) + " not right");
        // A bad index is answered as a tray piece, so the log is the one place where the mistake
        // shows.
        return ClipStatus::Scroll;
    }
    return allclipLst[index]->Status();
}

std::shared_ptr<JigsawScrollClip> JigsawManager::GetScrollClip(const JigsawClip* clip) const {
    return jigsawScrollController ? jigsawScrollController->GetScrollClip(clip) : nullptr;
}

void JigsawManager::OutScroll(JigsawScrollClip* scrollClip) {
    // The clip is read out before the removal, after which scrollClip is no longer used, since the
    // tray may have let go of it. The clip is told last, once the board has it.
    JigsawClip* clip = scrollClip->Clip;
    jigsawScrollController->RemoveClip(scrollClip);
    jigsawBoardController->AddClip(clip);
    clip->OutScroll();
}

// A group goes straight to the board check and is not offered to the tray. A single clip is
// offered to the tray first, and the board looks at it just when the tray declines. The board
// reports through the callback whether the piece snapped into place.
void JigsawManager::DropClip(JigsawClip* clip) {
    engine::Log::Info("DropClip");
    auto placed = [this, clip](bool snapped) { onPlaced(clip, snapped); };
    if (clip->IsGrouped())
        jigsawBoardController->CheckPosition(clip->Group(), placed);
    else if (!jigsawScrollController->CheckInsert(clip))
        jigsawBoardController->CheckPosition(clip, placed);
    // Runs after every drop, wherever the clip ended up.
    jigsawScrollController->DropInRangeFresh(clip->ModelIndex());
}

// A snapped piece or group is highlighted as finished; one that did not snap is checked for
// joining others. Grouping is asked again here, so the choice follows the clip's state when the
// board reports, not when it was dropped.
void JigsawManager::onPlaced(JigsawClip* clip, bool snapped) {
    if (clip->IsGrouped()) {
        if (snapped)
            completeHighLight(clip->Group());
        else
            checkToGroup(clip->Group());
    } else if (snapped) {
        completeHighLight(clip);
    } else {
        checkToGroup(clip);
    }
}

void JigsawManager::TutorialDrop(JigsawClip* clip) {
    if (jigsawCanvas) jigsawCanvas->TutorialDrop(clip);
}

// Every clip built by generateClips reports here. The index is both the clip's place in allclipLst
// and its entry in the record, so the two must stay in the same order.
void JigsawManager::OnClipStatusChange(int index) {
    if (index < 0 || index >= static_cast<int>(allclipLst.size())) return;
    JigsawClip* clip = allclipLst[index];
    JigsawClipState copy;
    copy.status = clip->Status();
    copy.rotateIndex = clip->RotateIndex();
    // Without a group, the copy keeps the default group value of JigsawClipState.
    if (JigsawClipGroup* group = clip->Group()) copy.group = group->Index();
    copy.localPosition = clip->LocalPosition();
    jigsawDataController->ChangeClipStatus(index, copy);
    // Comes after the record is updated, because completion saves the record and the last piece
    // has to be in it.
    if (clip->Status() == ClipStatus::Complete) checkComplete(clip);
}

void JigsawManager::checkComplete(JigsawClip* lastClip) {
    // Counted afresh from the clips instead of being lowered by one, so a status reported twice,
    // or the start value from a build, cannot throw it off.
    restClipNumber =
        static_cast<int>(std::count_if(allclipLst.begin(), allclipLst.end(), [](auto* c) {
            return c->Status() != ClipStatus::Complete;
        }));
    if (restClipNumber > 0) return;
    JigsawDataController& data = *jigsawDataController;
    JigsawProgressData* record = data.ProgressData();
    if (!record) return;
    engine::Vec2 effect;
    if (lastClip) effect = {lastClip->LocalPosition().x, lastClip->LocalPosition().y};
    engine::Log::Info(record->id + " complete...");
    const int index = record->index;
    // A record that was already complete when opened is just being shown. Otherwise the picture's
    // history decides between a repeat and a first finish. This is settled before the save and the
    // finish count below, so the current finish does not influence it.
    std::string status = CompleteStatus::FirstComplete;
    if (record->GetOpenStatus() == OpenStatus::Complete)
        status = CompleteStatus::ShowComplete;
    else if (data.IsPicAlreadyComplete(index))
        status = CompleteStatus::RepeatComplete;
    data.CloseSave();
    const float totalSpend = record->totalSpend;
    // Looking at a finished picture again does not add to the count; first and repeat finishes do.
    if (status != CompleteStatus::ShowComplete) data.AddFinishCount();
    jigsawBoardController->CompleteEffAt(effect);
    // The popup gets the close status that matches this completion, so closing from it can tell
    // the listeners how the game ended.
    jigsawCanvas->ShowCompletePop(data.ViewData(), closeStatusOf(status));
    state(GetWorld()).complete.Invoke(status, index, totalSpend);
}

// Moves the drawing order of loose board clips down by a fixed span, which frees the upper orders
// again. Clips in the tray and completed ones keep theirs.
void JigsawManager::FreshBoardOrder() {
    const JigsawSortingOrderSettings& order = JigsawSettings::Order();
    const int span = order.ScrollOrder() - order.FreshOrder() + 1;
    const int t = order.FirstOrder() + span + 1;
    for (JigsawClip* clip : allclipLst) {
        if (clip->Status() != ClipStatus::Board) continue;
        const int o = clip->SortingOrder();
        // With FirstOrder 10, FreshOrder 100 and ScrollOrder 200, span is 101 and t is 112. A clip
        // at 150 drops to 49 and one at 112 to 11, while anything lower is held at 11, so no clip
        // falls to FirstOrder or below. Clips from t upwards keep their order among themselves.
        clip->SetSortingOrder(o < t ? order.FirstOrder() + 1 : o - span);
    }
}

}  // namespace ZEPT
