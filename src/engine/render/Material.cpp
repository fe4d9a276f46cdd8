/*
 * Keeps named textures and floats in two flat lists searched by exact name. Setters overwrite a
 * found entry and append otherwise, so a name occurs at most once per list.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

namespace {
// Templated on the list type so that const getters and mutating setters share it; end() means the
// name is unset.
template <class V>
auto Find(V& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == name; });
}
}  // namespace

void Material::SetTexture(std::string_view name, TexturePtr texture) {
    auto it = Find(textures_, name);
    if (it != textures_.end())
        it->second = std::move(texture);
    else
        textures_.emplace_back(std::string(name), std::move(texture));
}

// A name set to null reads the same as one never set.
TexturePtr Material::GetTexture(std::string_view name) const {
    auto it = Find(textures_, name);
    return it != textures_.end() ? it->second : nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
    auto it = Find(floats_, name);
    if (it != floats_.end())
        it->second = value;
    else
        floats_.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = Find(floats_, name);
    return it != floats_.end() ? it->second : fallback;
}

}  // namespace engine
