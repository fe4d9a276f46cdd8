/*
 * Keeps the marked board indexes and the collected piece count of the running dice game in one
 * static record. The first access after Bind reads both from the store; later changes stay in
 * memory until SaveGameStatus puts them in a commit. Without a store the same calls work on memory
 * alone.
 */
#include "jigsaw/content/JigsawDiceInGameData.h"

#include <algorithm>
#include <string>

#include "core/Saturating.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr const char* kMarkKey = "pieceMarkLst";
constexpr const char* kGamePieceKey = "pieceGameCount";

struct Binding {
    engine::KeyValueStore* store = nullptr;
    bool loaded = false;
    std::vector<int> pieceMarkLst;
    int pieceGameCount = 0;
};

Binding& binding() {
    static Binding b;
    return b;
}

// Text that does not parse is logged and read as no markers, so a damaged value does not stop the
// game from loading.
std::vector<int> readMarks(engine::KeyValueStore& store) {
    const std::string text = store.GetString(kMarkKey);
    if (text.empty()) return {};
    auto read = engine::json::Read<std::vector<int>>(text);
    if (read) return std::move(read).Value();
    engine::Log::Error(std::string("JigsawDiceInGameData: stored ") + kMarkKey +
                       " is unreadable (" + read.Error() + "), read as empty");
    return {};
}

Binding& loaded() {
    Binding& b = binding();
    if (!b.loaded) {
        b.loaded = true;
        if (b.store) {
            b.pieceMarkLst = readMarks(*b.store);
            // A negative stored count is raised to 0.
            b.pieceGameCount = std::max(0, b.store->GetInt(kGamePieceKey, 0));
        }
        engine::Log::Info("JigsawDiceInGameData Init");
    }
    return b;
}

}  // namespace

void JigsawDiceInGameData::Bind(engine::KeyValueStore* store) {
    // Replaces the whole record: unsaved changes are dropped, and the cleared flag makes the next
    // access read the new store.
    binding() = Binding{store, false, {}, 0};
}

void JigsawDiceInGameData::Unbind() {
    binding() = Binding{};
}

void JigsawDiceInGameData::FreshPieceMarkLst(std::vector<int> markLst) {
    loaded().pieceMarkLst = std::move(markLst);
}

const std::vector<int>& JigsawDiceInGameData::GetMarkLst() {
    return loaded().pieceMarkLst;
}

int JigsawDiceInGameData::GetGamePieceCount() {
    return loaded().pieceGameCount;
}

void JigsawDiceInGameData::AddGamePiece(int add) {
    Binding& b = loaded();
    b.pieceGameCount = SaturatingAdd(b.pieceGameCount, add);
}

void JigsawDiceInGameData::SaveGameStatus() {
    engine::KeyValueBatch batch;
    SaveGameStatus(batch);
    if (engine::KeyValueStore* store = binding().store) store->Commit(batch);
}

void JigsawDiceInGameData::SaveGameStatus(engine::KeyValueBatch& batch) {
    // Goes through loaded() so that a save made before any other access writes back the stored
    // values, not blanks.
    const Binding& b = loaded();
    batch.SetString(kMarkKey, engine::json::Write(b.pieceMarkLst))
        .SetInt(kGamePieceKey, b.pieceGameCount);
}

void JigsawDiceInGameData::ResetGameStatus() {
    Binding& b = loaded();
    b.pieceMarkLst.clear();
    b.pieceGameCount = 0;
}
