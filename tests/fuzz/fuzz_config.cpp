// The animation and configuration readers on arbitrary text: each loads, takes its defaults or
// reports an error, and never throws or crashes; what loads can be played, and a configuration
// record reads back from what it writes.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "dice/supply/DataGroup.h"
#include "dice/supply/RescueSettingSO.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioCue.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/device/Settings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonData.h"
#include "jigsaw/play/JigsawSettings.h"

namespace {

// The input itself is not compared, since reading may fill in defaults. Only the written text has
// to be stable: reading it and writing it again must give the same text.
template <class T>
void ReadWriteRead(std::string_view text) {
    T first = engine::json::ReadConfig<T>(text, "fuzz");
    std::string written = engine::json::Write(first);
    if (engine::json::Write(engine::json::ReadConfig<T>(written, "fuzz")) != written) std::abort();
}

// Plays every clip at its start, middle and end on a small tree of nodes.
void Play(const engine::AnimatorController& controller) {
    // Built once and kept for all inputs, so a clip is applied to nodes as earlier inputs left
    // them.
    static engine::World world;
    static engine::Node& root = []() -> engine::Node& {
        engine::Node& r = world.CreateNode("root");
        r.CreateChild("a").AddComponent<engine::SpriteRenderer>();
        return r;
    }();
    for (const auto& clip : controller.Clips())
        for (float t : {0.0f, clip.length / 2, clip.length})
            clip.Apply(root, t, [](const std::string&) {});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Bad input is the normal case here, so messages about it are switched off.
    engine::Log::SetOutputEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    // One sprite answers every name, so a lookup never fails and the reader gets on to the rest of
    // the text.
    static const auto sprite = std::make_shared<engine::Sprite>();
    auto controller = engine::AnimatorController::Load(
        text, [](const std::string&) -> engine::SpritePtr { return sprite; });
    // A load has to give either a controller or a reason; having neither aborts.
    if (controller.controller)
        Play(*controller.controller);
    else if (controller.error.empty())
        std::abort();

    // Static because it holds 1100 * 1400 * 4 = 6,160,000 bytes, too much to allocate for each
    // input.
    static const auto texture = std::make_shared<engine::Texture>(
        engine::Bitmap{1100, 1400, std::vector<uint8_t>(1100 * 1400 * 4)}, "t");
    auto skeleton = engine::SkeletonData::Parse(
        text, [](const std::string&) -> engine::TexturePtr { return texture; });
    if (skeleton.data) {
        std::vector<engine::SkeletonData::Pose> poses;
        // The lookup's result goes straight on, so Sample also runs when no animation is called
        // idle.
        skeleton.data->Sample(skeleton.data->FindAnimation("idle"), 0.5f, poses);
    } else if (skeleton.error.empty()) {
        std::abort();
    }

    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // tested before the cue is parsed.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    engine::AudioCueData cue;
    if (!j.is_discarded()) (void)engine::AudioCueData::Parse(j, cue);

    (void)engine::Settings::Parse(text, "fuzz");
    ReadWriteRead<DataGroup>(text);
    ReadWriteRead<RescueSettingSO>(text);
    ReadWriteRead<ZEPT::JigsawSettings>(text);
    return 0;
}
