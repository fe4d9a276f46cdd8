#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// Named inputs of a drawn mesh, as a scene sets them on a material: textures ("_MainTex",
// "_MaskTex") and floats ("_Highlight"). An unset name reads as null or the given fallback.
class Material {
  public:
    void SetTexture(std::string_view name, TexturePtr texture);
    TexturePtr GetTexture(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0) const;

  private:
    std::vector<std::pair<std::string, TexturePtr>> textures_;
    std::vector<std::pair<std::string, float>> floats_;
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
