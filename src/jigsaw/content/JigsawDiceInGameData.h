#pragma once
#include <vector>

namespace engine {
class KeyValueStore;
class KeyValueBatch;
}  // namespace engine

// The dice game's part of piece earning that is saved with the game in progress: the board
// indexes (x * 5 + y) of the dice carrying a marker, as the settled board last recorded them, and
// the pieces collected in this game (the game-over screen shows them; the counters keep every
// piece not yet transferred, which spans games after a retry). A static store like
// ApplicationModel: read back from the bound key-value store at first use after Bind, in memory
// when unbound; written only by SaveGameStatus, so the stored values always match the stored
// board.
class JigsawDiceInGameData {
  public:
    static void Bind(engine::KeyValueStore* store);
    static void Unbind();

    static void FreshPieceMarkLst(std::vector<int> markLst);
    static const std::vector<int>& GetMarkLst();
    // Pieces collected since the game in progress started.
    static int GetGamePieceCount();
    static void AddGamePiece(int add);

    // Writes "pieceMarkLst" (a JSON list of ints) and the game's piece count in one commit.
    static void SaveGameStatus();
    // The same writes, added to a caller's commit (the game in progress is saved in one).
    static void SaveGameStatus(engine::KeyValueBatch& batch);
    // Empties the list and the count, in memory; the next save writes them.
    static void ResetGameStatus();
};
