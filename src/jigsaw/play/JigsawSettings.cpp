/*
 * Keeps the configuration folder and the settings loaded from it in one static, so that replacing
 * the folder also discards the old settings.
 */
#include "jigsaw/play/JigsawSettings.h"

#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/Files.h"

namespace ZEPT {

namespace {

struct Binding {
    std::filesystem::path configFolder;
    std::optional<JigsawSettings> instance;
};

Binding& binding() {
    static Binding b;
    return b;
}

}  // namespace

void JigsawSettings::Bind(std::filesystem::path configFolder) {
    binding() = Binding{std::move(configFolder), std::nullopt};
}

void JigsawSettings::Unbind() {
    binding() = Binding{};
}

// Defaults from a failed load are kept too, without a retry until Bind() or Unbind(), which also
// end the life of references returned here.
JigsawSettings& JigsawSettings::Instance() {
    Binding& b = binding();
    if (!b.instance) b.instance = Load(b.configFolder);
    return *b.instance;
}

JigsawSettings JigsawSettings::Load(const std::filesystem::path& configFolder) {
    const std::string path = (configFolder / (std::string(assetName) + ".json")).string();
    // An empty folder skips the read, which would otherwise look in the working directory.
    auto text = configFolder.empty() ? std::nullopt : engine::files::ReadAll(path);
    if (!text) {
        engine::Log::Error(std::string(assetName) + " is missing at '" + path +
                           "', using new settings");
        return {};
    }
    return engine::json::ReadConfig<JigsawSettings>(*text, path);
}

}  // namespace ZEPT
