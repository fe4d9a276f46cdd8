/*
 * Collects the jigsaw game's events during a step and writes them, with a snapshot of the game's
 * state, into the step's report. Attach registers listeners that append to one shared list,
 * BeginStep empties it, and AddTo copies it out without clearing it. The listeners keep a pointer
 * to this object, so it must still exist at the same address whenever the events are raised.
 */
#include "JigsawReport.h"

#include <cmath>

#include "JigsawView.h"
#include "jigsaw/JigsawManager.h"

namespace sim {

using engine::json::Json;
using ZEPT::JigsawManager;

void JigsawReport::note(const std::string& name, Json args) {
    events_.push_back({{"name", name}, {"args", std::move(args)}});
}

void JigsawReport::Attach(engine::World& world) {
    // Builds a listener that remembers which event it serves. Only the pointer to the name is
    // captured, which is enough for string literals.
    auto status = [this](const char* name) {
        return [this, name](const std::string& s, int index) {
            note(name, Json::array({s, index}));
        };
    };
    JigsawManager::OnJigsawOpenBefore(world).AddListener(status("OnJigsawOpenBefore"));
    JigsawManager::OnJigsawOpenInit(world).AddListener(status("OnJigsawOpenInit"));
    JigsawManager::OnJigsawOpenAfter(world).AddListener(status("OnJigsawOpenAfter"));
    JigsawManager::OnJigsawCloseBefore(world).AddListener(status("OnJigsawCloseBefore"));
    JigsawManager::OnJigsawCloseInit(world).AddListener(status("OnJigsawCloseInit"));
    JigsawManager::OnJigsawCloseAfter(world).AddListener(status("OnJigsawCloseAfter"));
    JigsawManager::OnJigsawComplete(world).AddListener(
        [this](const std::string& s, int index, float seconds) {
            // Seconds are rounded to thousandths: 12.34567 becomes about 12.346.
            note("OnJigsawComplete", Json::array({s, index, std::round(seconds * 1000) / 1000}));
        });
    auto plain = [this](const char* name) { return [this, name] { note(name, Json::array()); }; };
    JigsawManager::OnClipDropRight(world).AddListener(plain("OnClipDropRight"));
    JigsawManager::OnClipGroupAdd(world).AddListener(plain("OnClipGroupAdd"));
    JigsawManager::OnChangeAnimAction(world).AddListener(plain("OnChangeAnimAction"));
    JigsawManager::OnPopDropShowAction(world).AddListener(plain("OnPopDropShowAction"));
    JigsawManager::OnPopRaiseHideAction(world).AddListener(plain("OnPopRaiseHideAction"));
    JigsawManager::OnJigsawChaptersFreshAction(world).AddListener(
        plain("OnJigsawChaptersFreshAction"));
}

void JigsawReport::BeginStep() {
    events_ = Json::array();
}

// A step counts as involved when a picture is open now or an open, close or complete event was
// raised, so a picture closed within the step is still reported. Otherwise both fields are left
// out.
void JigsawReport::AddTo(Json& report, engine::World& world) const {
    bool involved = JigsawManager::IsGameStart(world);
    for (const Json& e : events_) {
        const std::string name = e["name"].get<std::string>();
        // Searching back from position 0 matches only at the start, so one test covers the Before,
        // Init and After events.
        if (name.rfind("OnJigsawOpen", 0) == 0 || name.rfind("OnJigsawClose", 0) == 0 ||
            name == "OnJigsawComplete")
            involved = true;
    }
    if (!involved) return;
    report["jigsaw"] = JigsawState(world);
    report["jigsawEvents"] = events_;
}

}  // namespace sim
