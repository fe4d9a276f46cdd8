/*
 * Keeps the jigsaw's progress, completions and catalogue in memory and mirrors them to a key-value
 * store. Init reads the stored values, repairing or dropping damaged ones, and InitData then picks
 * the record that piece changes and saves act on. Closing, losing focus and quitting all pass
 * through saveCurrentProgress, which works out the percentage and play time before the whole
 * record list is written. Lists hold the stored order, and maps rebuilt from them serve lookups by
 * index. The store and the catalogue size sit in one static binding shared by all controllers, so
 * Bind has to come before Init for stored values to be seen.
 */
#include "jigsaw/content/JigsawDataController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/AppEvents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/store/KeyValueStore.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawAssetsBundleHandler.h"
#include "jigsaw/content/JigsawDataCreator.h"
#include "jigsaw/content/JigsawDownloadCache.h"

namespace ZEPT {

namespace {

constexpr const char* kProgressKey = "jigsawProgressDataLstV2";
constexpr const char* kCompleteKey = "jigsawCompleteLstV2";
constexpr const char* kDataCountKey = "dataCount";
constexpr const char* kFinishCountKey = "finish_count";
constexpr const char* kChapterKey = "jigsawChapterLst";
constexpr const char* kOldProgressKey = "jigsawProgressDataLst";
constexpr const char* kOldCompleteKey = "jigsawCompleteLst";

struct Binding {
    engine::KeyValueStore* store = nullptr;
    int dataCount = JigsawDataController::defaultDataCount;
};

Binding& binding() {
    static Binding b;
    return b;
}

std::string readString(const char* key) {
    auto* store = binding().store;
    return store ? store->GetString(key) : std::string();
}

int readInt(const char* key, int fallback) {
    auto* store = binding().store;
    return store ? store->GetInt(key, fallback) : fallback;
}

// A stored count within what it can be: a damaged one would size the gallery and the preview
// requests without end.
int readCount(const char* key, int fallback, int least, int most) {
    int stored = readInt(key, fallback);
    // With limits of 1 and 10000, a stored 0 becomes 1 and a stored 25000 becomes 10000. The
    // corrected number is only returned here, not written back.
    int count = std::clamp(stored, least, most);
    if (count != stored)
        engine::Log::Warning(std::string("JigsawDataController: stored ") + key + " " +
                             std::to_string(stored) + " read as " + std::to_string(count));
    return count;
}

// A stored list, element by element and records field by field: whatever is stored, the game
// must start, and one bad value must not cost the rest. Text that is no JSON list reads as empty;
// an element of the wrong kind is dropped; a field of the wrong kind keeps its value in `blank`.
// Each is logged.
template <class T>
std::vector<T> readList(const char* key, const std::string& text, const T& blank = T{}) {
    std::vector<T> list;
    if (text.empty()) return list;
    auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_array()) {
        engine::Log::Error(std::string("JigsawDataController: stored ") + key + " is unreadable (" +
                           (parsed ? "not a list" : parsed.Error()) + "), read as empty");
        return list;
    }
    for (size_t i = 0; i < parsed->size(); ++i) {
        const engine::json::Json& element = (*parsed)[i];
        const std::string place =
            std::string("JigsawDataController: stored ") + key + "[" + std::to_string(i) + "]";
        // Each element starts from its own copy of `blank`, so a field missing in one record
        // cannot take its value from the record before.
        T item = blank;
        std::vector<std::string> problems;
        // Null is ruled out before ReadEach runs, which leaves `problems` empty; the warning below
        // relies on that to report it as "null".
        bool read = !element.is_null() && engine::json::ReadEach(element, item, problems);
        if (!read) {
            engine::Log::Warning(place + " is unreadable (" +
                                 (problems.empty() ? "null" : problems.front()) + "), dropped");
            continue;
        }
        for (const std::string& problem : problems)
            engine::Log::Warning(place + ": " + problem + "; read as its default");
        list.push_back(std::move(item));
    }
    return list;
}

// What a stored record starts from before its fields are read: a fresh record, but with no
// index, so that a record without a readable one is told apart.
JigsawProgressData blankRecord() {
    JigsawProgressData record = JigsawDataCreator::CreateJigsawProgressData(0);
    // CreateJigsawProgressData(0) supplies the other defaults, but its index and id would make a
    // damaged record pass for picture 0.
    record.index = -1;
    record.id.clear();
    return record;
}

// No picture has more pieces than this; a stored grid beyond it (or without pieces) is damage.
constexpr int kMaxPieces = 64 * 64;

// A loaded record made playable: a damaged grid would make a piece list of no or of billions of
// pieces. What does not fit the picture piece by piece is repaired when the picture opens.
std::shared_ptr<JigsawProgressData> loaded(JigsawProgressData record) {
    const IntRange side = record.side;
    // Dividing the limit avoids multiplying two stored numbers that could overflow. For 100 by 41,
    // 4096 / 41 is 99 and 100 exceeds it, so the grid is refused; 100 by 40 gives 102 and passes.
    // Y is checked to be positive first, so the division never meets zero.
    if (side.X <= 0 || side.Y <= 0 || side.X > kMaxPieces / side.Y) {
        engine::Log::Warning("JigsawDataController: record " + record.id + " has a grid of " +
                             std::to_string(side.X) + " by " + std::to_string(side.Y) +
                             ", read as 6 by 8");
        record.side = JigsawDataCreator::CreateJigsawProgressData(record.index).side;
    }
    // Needs a valid index, so callers settle the index before passing a record in.
    if (record.id.empty()) record.id = JigsawDataCreator::IndexToId(record.index);
    return std::make_shared<JigsawProgressData>(std::move(record));
}

std::string progressListText(const std::vector<std::shared_ptr<JigsawProgressData>>& list) {
    engine::json::Json out = engine::json::Json::array();
    for (const auto& record : list) out.push_back(engine::json::ToJson(*record));
    return engine::json::Dump(out);
}

}  // namespace

void JigsawDataController::Bind(engine::KeyValueStore& store) {
    // Replaces the whole binding, so a catalogue size left by an earlier store returns to the
    // default until Init reads the new one.
    binding() = Binding{&store};
}

void JigsawDataController::Unbind() {
    binding() = Binding{};
}

int JigsawDataController::ReadInt(const char* key, int fallback) {
    return readInt(key, fallback);
}

void JigsawDataController::WriteInt(const char* key, int value) {
    if (auto* store = binding().store) store->SetInt(key, value);
}

int JigsawDataController::GetDataCount() {
    return binding().dataCount;
}

void JigsawDataController::Awake() {
    auto& events = GetWorld().Get<engine::AppEvents>();
    // The handlers capture `this`, so their ids are kept for OnDestroy to remove them; otherwise
    // an event could call into a destroyed controller.
    pauseHandlerId = events.OnPause([this](bool paused) { onFocus(!paused); });
    quitHandlerId = events.OnQuit([this] { quitSave(); });
}

void JigsawDataController::OnDestroy() {
    // Uses Find and a null check because the events object may no longer be there when the world
    // is torn down.
    if (auto* events = GetWorld().Find<engine::AppEvents>()) {
        events->Remove(pauseHandlerId);
        events->Remove(quitHandlerId);
    }
}

void JigsawDataController::Init() {
    if (isInit) {
        engine::Log::Warning("JigsawDataController: Init runs once");
        return;
    }
    binding().dataCount = readCount(kDataCountKey, defaultDataCount, 1, maxDataCount);
    loadProgressList();
    loadChapterList();
    loadCompleteList();
    finish_count = readCount(kFinishCountKey, 0, 0, std::numeric_limits<int>::max());
    isInit = true;
}

void JigsawDataController::loadProgressList() {
    std::string text = readString(kProgressKey);
    // The earlier key is consulted only while the new one holds no text. A new list that is
    // present but unreadable gives an empty list, not a return to the earlier records.
    if (text.empty()) {
        jigsawProgressDataLst = convertStringToIndexProgressDatas();
    } else {
        jigsawProgressDataLst.clear();
        for (auto& record : readList(kProgressKey, text, blankRecord())) {
            // A record whose index is unreadable still names its picture in its id.
            if (record.index < 0) {
                auto index = JigsawDataCreator::IdToIndex(record.id);
                if (!index) {
                    engine::Log::Warning(
                        "JigsawDataController: a stored record names no picture, dropped");
                    continue;
                }
                record.index = *index;
            }
            jigsawProgressDataLst.push_back(loaded(std::move(record)));
        }
    }
    rebuildProgressDic();
}

// Records of the earlier key carry no trusted index: it comes from the id. Nothing is written
// back here; the list reaches the new key at the next save.
std::vector<JigsawDataController::Record>
JigsawDataController::convertStringToIndexProgressDatas() {
    std::vector<Record> list;
    for (auto& record : readList(kOldProgressKey, readString(kOldProgressKey), blankRecord())) {
        auto index = JigsawDataCreator::IdToIndex(record.id);
        if (!index) {
            engine::Log::Warning("JigsawDataController: earlier record with id '" + record.id +
                                 "' has no picture number, dropped");
            continue;
        }
        record.index = *index;
        list.push_back(loaded(std::move(record)));
    }
    return list;
}

void JigsawDataController::loadCompleteList() {
    std::string text = readString(kCompleteKey);
    std::vector<int> stored =
        text.empty() ? convertStringToIndexCompleteDatas() : readList<int>(kCompleteKey, text);
    // Each picture once, and only pictures that can be.
    jigsawCompleteLst.clear();
    // IsPicAlreadyComplete searches the list being filled, which is why it is cleared first. A
    // stored 3, 3, -1, 5 becomes 3, 5, with the first occurrence deciding the order.
    for (int index : stored) {
        if (index >= 0 && index < maxDataCount && !IsPicAlreadyComplete(index))
            jigsawCompleteLst.push_back(index);
        else
            engine::Log::Warning("JigsawDataController: stored complete picture " +
                                 std::to_string(index) + " dropped");
    }
}

std::vector<int> JigsawDataController::convertStringToIndexCompleteDatas() {
    std::vector<int> list;
    for (const std::string& id :
         readList<std::string>(kOldCompleteKey, readString(kOldCompleteKey))) {
        if (auto index = JigsawDataCreator::IdToIndex(id))
            list.push_back(*index);
        else
            engine::Log::Warning("JigsawDataController: earlier complete id '" + id +
                                 "' has no picture number, dropped");
    }
    return list;
}

void JigsawDataController::loadChapterList() {
    jigsawChapterLst = readList<JigsawChapterData>(kChapterKey, readString(kChapterKey));
    rebuildChapterDic();
}

void JigsawDataController::rebuildProgressDic() {
    jigsawProgressDataDic.clear();
    // Map and list share the same record objects. If two stored records carry one index, the later
    // one wins the lookup.
    for (const auto& record : jigsawProgressDataLst) jigsawProgressDataDic[record->index] = record;
}

void JigsawDataController::rebuildChapterDic() {
    jigsawChapterDic.clear();
    for (const auto& entry : jigsawChapterLst) jigsawChapterDic[entry.chapterIdInt] = entry;
}

JigsawProgressData JigsawDataController::GetJigsawProgressData(int index) const {
    auto it = jigsawProgressDataDic.find(index);
    // The caller gets a copy, so changing it affects neither the store nor the current record.
    return it != jigsawProgressDataDic.end() ? *it->second
                                             : JigsawDataCreator::CreateJigsawProgressData(index);
}

JigsawProgressData& JigsawDataController::InitData(int index) {
    auto it = jigsawProgressDataDic.find(index);
    // A stored record is shared, not copied, so play changes it in place. A fresh one belongs only
    // to `progressData` until its first save puts it in the list.
    progressData = it != jigsawProgressDataDic.end()
                       ? it->second
                       : std::make_shared<JigsawProgressData>(
                             JigsawDataCreator::CreateJigsawProgressData(index));
    JigsawProgressData& record = *progressData;
    int count = record.PieceCount();
    // A piece list that does not match the grid cannot be assigned to pieces one by one, so it is
    // rebuilt whole and its piece states are lost. A record of 6 by 8 with 47 stored pieces starts
    // again with 48.
    if (!record.data || static_cast<int>(record.data->size()) != count) {
        record.data.emplace(count);
        for (int i = 0; i < count; ++i) {
            JigsawClipProgressData& piece = (*record.data)[i];
            piece.Index = i;
            piece.RotateIndex = record.isRotate ? GetWorld().GetRandom().Range(0, 4) : -1;
        }
    }
    // The stopwatch continues from the time already saved in the record, so play time adds up over
    // several sessions.
    timeLogger.emplace(GetWorld(), record.totalSpend);
    timeLogger->StartTimer();
    // The gallery fetched the package before opening, so its handler exists unless it was never
    // asked for.
    auto* downloads = GetWorld().Find<JigsawDownloadCache>();
    const JigsawAssetsBundleHandler* handler =
        downloads ? downloads->AssetsHandler(index) : nullptr;
    currentViewData = handler ? handler->ViewData : nullptr;
    return record;
}

void JigsawDataController::ChangeClipStatus(int index, const JigsawClipState& clip) {
    if (!progressData || !progressData->data) return;
    auto& pieces = *progressData->data;
    if (index < 0 || index >= static_cast<int>(pieces.size())) return;
    JigsawClipProgressData& piece = pieces[index];
    piece.Status = clip.status;
    piece.RotateIndex = clip.rotateIndex;
    // No group is stored as 0.
    piece.Group = clip.group.value_or(0);
    // Only a piece lying on the board keeps a position; for the other states an old one is removed
    // so that it is not saved along.
    if (clip.status == ClipStatus::Board)
        piece.BoradPosition = {clip.localPosition.x, clip.localPosition.y, clip.localPosition.z};
    else
        piece.BoradPosition.reset();
}

void JigsawDataController::CloseSave() {
    // Stopped before saving, so the total written is the final one.
    if (timeLogger) timeLogger->StopTimer();
    saveCurrentProgress();
}

void JigsawDataController::ClearProgress(int index) {
    auto it = jigsawProgressDataDic.find(index);
    if (it == jigsawProgressDataDic.end()) return;
    // Only the map's pointer changes. The list keeps the old record until the picture is saved,
    // when saveProgressToPlayerPref removes it by index. A caller that wants to play the fresh
    // record has to call InitData afterwards, since `progressData` still points to the old one.
    it->second =
        std::make_shared<JigsawProgressData>(JigsawDataCreator::CreateJigsawProgressData(index));
}

bool JigsawDataController::IsPicAlreadyComplete(int index) const {
    return std::find(jigsawCompleteLst.begin(), jigsawCompleteLst.end(), index) !=
           jigsawCompleteLst.end();
}

bool JigsawDataController::IsPicAllComplete() const {
    return static_cast<int>(jigsawCompleteLst.size()) >= GetDataCount();
}

void JigsawDataController::AddFinishCount() {
    // Stops at the largest int, as going past it would be undefined behaviour.
    if (finish_count < std::numeric_limits<int>::max()) ++finish_count;
    if (auto* store = binding().store) store->SetInt(kFinishCountKey, finish_count);
}

// Counted in single precision, as the share shown to the player always has been.
void JigsawDataController::freshProgress(JigsawProgressData& record) const {
    int total = record.data ? static_cast<int>(record.data->size()) : 0;
    int complete = 0;
    if (record.data)
        complete = static_cast<int>(std::count_if(
            record.data->begin(), record.data->end(),
            [](const JigsawClipProgressData& p) { return p.Status == ClipStatus::Complete; }));
    // Comparing counts first keeps a total of zero out of the division and makes 100 depend on
    // whole numbers, not on rounding.
    if (complete == total) {
        record.progress = 100;
        return;
    }
    float share = static_cast<float>(complete) * 100.0f / static_cast<float>(total);
    // Rounding down keeps an unfinished picture below 100: 47 of 48 is 97.9 and reads 97. With no
    // piece complete the result is still 1, not 0.
    record.progress = std::max(1, static_cast<int>(std::floor(share)));
}

void JigsawDataController::saveCurrentProgress() {
    if (!progressData) return;
    // Has to come before the save, which recognises a completion by a progress of exactly 100.
    freshProgress(*progressData);
    progressData->totalSpend = timeLogger ? timeLogger->TotalSpend() : 0.0f;
    saveProgressToPlayerPref(progressData);
}

void JigsawDataController::saveProgressToPlayerPref(const Record& record) {
    // Removes every record of this index, including duplicates and one that ClearProgress
    // replaced, then appends the current one, so the picture saved last stands at the end.
    // `record` refers to `progressData`, not to a list element, so the erasing leaves it valid.
    std::erase_if(jigsawProgressDataLst,
                  [&](const Record& stored) { return stored->index == record->index; });
    jigsawProgressDataLst.push_back(record);
    rebuildProgressDic();

    // The record and a first completion land together or not at all.
    engine::KeyValueBatch batch;
    batch.SetString(kProgressKey, progressListText(jigsawProgressDataLst));
    // A picture finished again is already listed, so the completion list keeps its first order and
    // is not rewritten.
    if (record->progress == 100 && !IsPicAlreadyComplete(record->index)) {
        jigsawCompleteLst.push_back(record->index);
        batch.SetString(kCompleteKey, engine::json::Write(jigsawCompleteLst));
    }
    if (auto* store = binding().store) store->Commit(batch);
}

void JigsawDataController::onFocus(bool hasFocus) {
    if (!hasFocus) {
        pauseSave();
        return;
    }
    // Allows the next loss of focus to save again.
    isPauseSaved = false;
    if (progressData && timeLogger) timeLogger->StartTimer();
}

void JigsawDataController::pauseSave() {
    // Repeated pause events write once, until focus returns.
    if (!progressData || isPauseSaved) return;
    if (timeLogger) timeLogger->StopTimer();
    saveCurrentProgress();
    isPauseSaved = true;
}

void JigsawDataController::quitSave() {
    if (timeLogger) timeLogger->StopTimer();
    // Does not look at isPauseSaved, so quitting while paused writes the record once more.
    saveCurrentProgress();
}

void JigsawDataController::FreshChapterList(const std::vector<JigsawChapterData>& entries) {
    if (entries.empty()) return;
    std::vector<int> order;
    jigsawChapterDic.clear();
    for (const auto& entry : entries) {
        // The order is noted at the first sighting while the map takes the latest entry. Chapters
        // 1, 2, 1 give the order 1, 2, with the third entry's content in first place.
        if (!jigsawChapterDic.contains(entry.chapterIdInt)) order.push_back(entry.chapterIdInt);
        jigsawChapterDic[entry.chapterIdInt] = entry;
    }
    jigsawChapterLst.clear();
    for (int chapter : order) jigsawChapterLst.push_back(jigsawChapterDic[chapter]);

    // The size only grows, up to the limit: 25 entries raise 10 to 25, and a later response with 8
    // leaves it at 25, so pictures already offered do not vanish.
    binding().dataCount =
        std::max(GetDataCount(), std::min(maxDataCount, static_cast<int>(jigsawChapterLst.size())));
    engine::KeyValueBatch batch;
    batch.SetString(kChapterKey, engine::json::Write(jigsawChapterLst))
        .SetInt(kDataCountKey, GetDataCount());
    if (auto* store = binding().store) store->Commit(batch);

    // Raised last, so listeners that read the catalogue or its size get the new values.
    JigsawManager::RaiseJigsawChaptersFresh(GetWorld());
}

const JigsawChapterData* JigsawDataController::GetChapterData(int chapterIdInt) const {
    auto it = jigsawChapterDic.find(chapterIdInt);
    // The pointer leads into the map, which FreshChapterList clears, so it must not be kept across
    // a catalogue refresh.
    return it == jigsawChapterDic.end() ? nullptr : &it->second;
}

}  // namespace ZEPT
