#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TimeLogger.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "jigsaw/content/JigsawChapterData.h"
#include "jigsaw/content/JigsawProgressData.h"
#include "jigsaw/content/JigsawViewData.h"

namespace engine {
class KeyValueStore;
}

namespace ZEPT {

// What the store copies from a piece when it changes: its status, rotation count, group (none
// when it belongs to no group) and local position on the board.
struct JigsawClipState {
    ClipStatus status = ClipStatus::Scroll;
    int rotateIndex = -1;
    std::optional<int> group;
    engine::Vec3 localPosition;
};

// The jigsaw catalogue and progress store: how many pictures there are, one saved record per
// picture ever played, the pictures completed at least once, the completion count and the
// catalogue entries the content server sent. Loaded once by Init; written only when a picture is
// closed to home or completed (CloseSave), when the app loses focus and when it quits.
//
// Records are shared between the list, the map and the current record, so a piece change made
// through ChangeClipStatus is seen by every reader before it is saved.
//
// The downloads (catalogue refresh, package and preview fetches, the prefetches) are the world's
// JigsawDownloadCache, which the jigsaw controller starts once the store is loaded.
class JigsawDataController : public engine::Component {
  public:
    static constexpr int jigsawStreamCount = 10;
    static constexpr int defaultDataCount = 10;
    // The most pictures a catalogue may count: far beyond any published one, and few enough
    // that a handler per picture stays cheap.
    static constexpr int maxDataCount = 10000;

    // The key-value store every data controller reads and writes; until bound (and after Unbind)
    // values start from their defaults and live in memory only. Binding resets `dataCount`.
    static void Bind(engine::KeyValueStore& store);
    static void Unbind();
    // Other jigsaw values kept in the same store (the tutorial flag, the unlock counter);
    // `fallback` while unbound or absent.
    static int ReadInt(const char* key, int fallback);
    static void WriteInt(const char* key, int value);

    // Loads everything, once.
    void Init();
    bool IsInit() const { return isInit; }

    // The catalogue size, shared by every user of the store.
    static int GetDataCount();
    // The stored record of the picture, or a fresh one that is not stored.
    JigsawProgressData GetJigsawProgressData(int index) const;
    // Makes the picture current for play: its record (stored or fresh) with a full piece list,
    // its play-time stopwatch running, and the picture its package fetch loaded (none when that
    // fetch has not finished or failed).
    JigsawProgressData& InitData(int index);
    // Copies one piece's state into the current record, in memory only.
    void ChangeClipStatus(int index, const JigsawClipState& clip);
    // Stops the stopwatch and saves the current record.
    void CloseSave();
    // Restart: a stored record of the picture is replaced by a fresh one, saved with the next
    // save of that picture.
    void ClearProgress(int index);

    bool IsPicAlreadyComplete(int index) const;
    bool IsPicAllComplete() const;
    void AddFinishCount();
    int GetPicFinishCount() const { return finish_count; }

    // The record of the picture opened last; stays after it is closed. Null before any.
    JigsawProgressData* ProgressData() const { return progressData.get(); }
    // The loaded picture of that record as InitData found it; stays after it is closed.
    const std::shared_ptr<const JigsawViewData>& ViewData() const { return currentViewData; }

    // Applies a catalogue the content server sent, entries in response order (a later
    // duplicate of a `chapterIdInt` replaces the earlier one in the earlier place). An empty
    // list (failure) changes nothing.
    void FreshChapterList(const std::vector<JigsawChapterData>& entries);
    // The catalogue entry `chapterIdInt` (picture index + 1); null when the catalogue lacks it.
    const JigsawChapterData* GetChapterData(int chapterIdInt) const;
    const std::vector<JigsawChapterData>& ChapterList() const { return jigsawChapterLst; }

    // Stored records in stored order and the completed pictures in order of first completion.
    const std::vector<std::shared_ptr<JigsawProgressData>>& ProgressList() const {
        return jigsawProgressDataLst;
    }
    const std::vector<int>& CompleteList() const { return jigsawCompleteLst; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    using Record = std::shared_ptr<JigsawProgressData>;

    void loadProgressList();
    void loadCompleteList();
    void loadChapterList();
    std::vector<Record> convertStringToIndexProgressDatas();
    std::vector<int> convertStringToIndexCompleteDatas();
    void rebuildProgressDic();
    void rebuildChapterDic();
    void freshProgress(JigsawProgressData& record) const;
    void saveCurrentProgress();
    void saveProgressToPlayerPref(const Record& record);
    void onFocus(bool hasFocus);
    void pauseSave();
    void quitSave();

    std::vector<Record> jigsawProgressDataLst;
    std::map<int, Record> jigsawProgressDataDic;
    std::vector<int> jigsawCompleteLst;
    int finish_count = 0;
    std::vector<JigsawChapterData> jigsawChapterLst;
    std::map<int, JigsawChapterData> jigsawChapterDic;
    Record progressData;
    std::shared_ptr<const JigsawViewData> currentViewData;
    std::optional<TimeLogger> timeLogger;
    bool isPauseSaved = false;
    bool isInit = false;
    int pauseHandlerId = 0;
    int quitHandlerId = 0;
};

}  // namespace ZEPT
