// The real main scene with the jigsaw game, headless on an in-memory store, for tests that open
// pictures and play them through the game's own operations and the pointer.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Math.h"
#include "game/GameApp.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawProgressData.h"
#include "support/TestPaths.h"

namespace ZEPT {
class JigsawBoardController;
class JigsawClip;
class JigsawCompletePopup;
class JigsawNoPiecePopup;
class JigsawScrollController;
}  // namespace ZEPT

namespace testing_support {

class JigsawSceneFixture : public ::testing::Test {
  protected:
    TempDir data{"pipsaw-jigsaw"};
    engine::HeadlessHost host;
    game::GameApp game;

    JigsawSceneFixture();

    engine::World& World() { return host.GetWorld(); }
    ZEPT::JigsawManager& Manager() { return *ZEPT::JigsawManager::Instance(World()); }
    ZEPT::JigsawBoardController& Board();
    ZEPT::JigsawScrollController& Tray();
    ZEPT::JigsawCompletePopup& CompletePopup();
    ZEPT::JigsawNoPiecePopup& NoPiecePopup();
    ZEPT::JigsawClip& Clip(int index) { return *Manager().AllClips().at(index); }

    // Writes the values into the store, then starts the app and waits for the main menu. By
    // default the jigsaw tutorial is done and three pictures are unlocked.
    void Start(std::map<std::string, int> ints = {});
    // Stores records as the store writes them.
    void StoreRecords(const std::vector<ZEPT::JigsawProgressData>& records);
    // A record of picture `index` with every piece in the tray.
    static ZEPT::JigsawProgressData Record(int index);
    // Opens a picture from the main menu as the play button does and waits for the transition.
    bool Open(int index);
    // Advances until no clip moves and no transition runs (at most `limit` seconds).
    void Settle(float limit = 3);
    // What a drag on the board leaves before the drop: the clip at board point `at`, let go.
    void DropAt(int piece, engine::Vec2 at);
    // Pulls the first clip the tray shows out, puts it on its target and lets it go; false when
    // the tray shows none.
    bool PlaceFirstShown();
    // Every clip onto its target, loose ones and those in the tray.
    void Solve();
    // Events as "name(arg,arg)" in the order raised since the last call.
    std::vector<std::string> TakeEvents();
    bool PressButton(const std::string& path);

  private:
    std::vector<std::string> events_;
};

}  // namespace testing_support
