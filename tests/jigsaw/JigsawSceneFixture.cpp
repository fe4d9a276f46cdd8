/*
 * Runs the real game without a window on a store kept in memory and plays the jigsaw for the
 * tests. Start() has to come first: it seeds the store, starts the game and then attaches
 * listeners that write each jigsaw event as text into one shared log, which TakeEvents() hands out
 * and empties. Open() enters a picture through the main menu, and DropAt(), PlaceFirstShown() and
 * Solve() move pieces through the manager's own drop handling. Time passes only when the host is
 * advanced, so the helpers step frames until the animations have ended.
 */
#include "jigsaw/JigsawSceneFixture.h"

#include "engine/app/SceneManager.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/ui/Button.h"
#include "jigsaw/content/JigsawCompletePopup.h"
#include "jigsaw/content/JigsawDataCreator.h"
#include "jigsaw/content/JigsawNoPiecePopup.h"
#include "jigsaw/content/MainMenu.h"
#include "jigsaw/play/JigsawBoardController.h"
#include "jigsaw/play/JigsawCanvas.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawGameChangeAnim.h"
#include "jigsaw/play/JigsawScrollController.h"
#include "ui/UIManager.h"

namespace testing_support {

namespace {

engine::AppOptions Headless(const TempDir& data) {
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = data.Path().string();
    return o;
}

// Gives the "status,index" part of an entry, such as "init,1"; the expected strings in the tests
// rely on this spelling.
std::string Args(const std::string& s, int i) {
    return s + "," + std::to_string(i);
}

}  // namespace

// Each member is built from an earlier one, so the header must declare data before host and host
// before game. The in-memory store gives every test a start without saved progress.
JigsawSceneFixture::JigsawSceneFixture()
    : host(Headless(data)),
      game(host.GetApp(), {BuildDir() / "assets", BuildDir() / "config"},
           engine::KeyValueStore::kInMemory) {}

ZEPT::JigsawBoardController& JigsawSceneFixture::Board() {
    return *Manager().BoardController();
}
ZEPT::JigsawScrollController& JigsawSceneFixture::Tray() {
    return *Manager().ScrollController();
}
ZEPT::JigsawCompletePopup& JigsawSceneFixture::CompletePopup() {
    return *Manager().Canvas()->jigsawCompletePopup;
}
ZEPT::JigsawNoPiecePopup& JigsawSceneFixture::NoPiecePopup() {
    return *Manager().Canvas()->jigsawNoPiecePopup;
}

// Values given by the test win, because try_emplace adds a default only for a missing key. By
// default the tutorial is done and pictures 0 to 2 are open.
void JigsawSceneFixture::Start(std::map<std::string, int> ints) {
    ints.try_emplace("jigsaw_tutorial", 1);
    ints.try_emplace("current_lock_index", 3);
    for (const auto& [key, value] : ints) game.Store().SetInt(key, value);
    game.Start();
    // Lets the start-up finish before the listeners are attached, so nothing fired during it
    // reaches the log.
    host.Advance(1.2f);
    engine::World& w = World();
    using M = ZEPT::JigsawManager;
    // Builds a listener that puts the event's name in front of its arguments. The name is kept as
    // a bare pointer, which is fine for the string literals passed below.
    auto status = [this](const char* name) {
        return [this, name](const std::string& s, int i) {
            events_.push_back(std::string(name) + "(" + Args(s, i) + ")");
        };
    };
    M::OnJigsawOpenBefore(w).AddListener(status("OpenBefore"));
    M::OnJigsawOpenInit(w).AddListener(status("OpenInit"));
    M::OnJigsawOpenAfter(w).AddListener(status("OpenAfter"));
    M::OnJigsawCloseBefore(w).AddListener(status("CloseBefore"));
    M::OnJigsawCloseInit(w).AddListener(status("CloseInit"));
    M::OnJigsawCloseAfter(w).AddListener(status("CloseAfter"));
    // The third argument is left out of the log, so tests compare status and index only.
    M::OnJigsawComplete(w).AddListener([this](const std::string& s, int i, float) {
        events_.push_back("Complete(" + Args(s, i) + ")");
    });
    M::OnClipDropRight(w).AddListener([this] { events_.push_back("DropRight"); });
}

// Replaces the whole saved list. Tests call it before Start() so that the game comes up with these
// records.
void JigsawSceneFixture::StoreRecords(const std::vector<ZEPT::JigsawProgressData>& records) {
    engine::json::Json list = engine::json::Json::array();
    for (const auto& r : records) list.push_back(engine::json::ToJson(r));
    game.Store().SetString("jigsawProgressDataLstV2", engine::json::Dump(list));
}

// A record with the full number of pieces, each at its default state and numbered by its place in
// the list. Tests then change single pieces.
ZEPT::JigsawProgressData JigsawSceneFixture::Record(int index) {
    ZEPT::JigsawProgressData record = ZEPT::JigsawDataCreator::CreateJigsawProgressData(index);
    record.progress = 1;
    record.data.emplace(record.PieceCount());
    for (int i = 0; i < record.PieceCount(); ++i) (*record.data)[i].Index = i;
    return record;
}

// Returns true once the picture is running and the transition has ended. After 600 frames it gives
// up and returns false, so callers assert the result.
bool JigsawSceneFixture::Open(int index) {
    auto* ui = ZEPT::UIManager::Instance(World());
    auto* menu = dynamic_cast<ZEPT::MainMenu*>(ui->getUiBase(ZEPT::UIType::MainMenu));
    menu->PlayPicture(index);
    for (int i = 0; i < 600; ++i) {
        if (ZEPT::JigsawManager::IsGameStart(World()) && !Manager().GameChangeAnim()->IsPlaying())
            return true;
        host.Frames(1);
    }
    return false;
}

// Steps frames until the transition, the tray and all clips are at rest. The limit is in game
// seconds, and reaching it is not reported.
void JigsawSceneFixture::Settle(float limit) {
    for (float t = 0; t < limit; t += engine::App::kFrameStep) {
        bool moving = Manager().GameChangeAnim()->IsPlaying() || Tray().IsSliding();
        for (ZEPT::JigsawClip* clip : Manager().AllClips()) moving = moving || clip->IsAnimating();
        if (!moving) return;
        host.Frames(1);
    }
}

void JigsawSceneFixture::DropAt(int piece, engine::Vec2 at) {
    ZEPT::JigsawClip& clip = Clip(piece);
    // Only x and y change; z keeps the clip's depth.
    clip.SetLocalPosition({at.x, at.y, clip.LocalPosition().z});
    Manager().DropClip(&clip);
}

// Takes the first clip shown in the tray to its target. False means that the tray shows none,
// which ends the loop in Solve().
bool JigsawSceneFixture::PlaceFirstShown() {
    if (Tray().ShowedClips().empty()) return false;
    auto entry = Tray().ShowedClips().front();
    ZEPT::JigsawClip* clip = entry->Clip;
    entry->OutScroll();
    host.Frames(10);  // grown to board size
    DropAt(clip->ModelIndex(), clip->TargetPos());
    Settle();
    return true;
}

// Loose board pieces go first, then the tray. The status is read as each clip is reached, so one
// that an earlier drop has already placed is left alone.
void JigsawSceneFixture::Solve() {
    for (ZEPT::JigsawClip* clip : Manager().AllClips())
        if (clip->Status() == ZEPT::ClipStatus::Board)
            DropAt(clip->ModelIndex(), clip->TargetPos());
    Settle();
    // Bounded: a clip that went back into the tray would come round again.
    for (int i = 0; i < 2 * 48 && PlaceFirstShown(); ++i) {
    }
}

std::vector<std::string> JigsawSceneFixture::TakeEvents() {
    // The log is emptied as it is returned, so each call gives only the events since the last one.
    return std::exchange(events_, {});
}

// False if the scene, the node or its button is not found, and also if the host reports that the
// press did not succeed.
bool JigsawSceneFixture::PressButton(const std::string& path) {
    engine::Node* root = World().Get<engine::SceneManager>().ActiveSceneRoot();
    engine::Node* node = root ? root->Find(path) : nullptr;
    auto* button = node ? node->GetComponent<engine::Button>() : nullptr;
    return button && host.Press(*button);
}

}  // namespace testing_support
