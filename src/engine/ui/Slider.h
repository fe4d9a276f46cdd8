#pragma once
#include "engine/core/Component.h"
#include "engine/input/Callbacks.h"

namespace engine {

class Image;

// A bar showing a value between `minValue` and `maxValue` with its fill image: a Filled image
// gets the share as its fill amount; any other is stretched to that share of its parent's width
// (its right anchor moves).
class Slider : public Component {
  public:
    Image* fillImage = nullptr;
    float minValue = 0;
    float maxValue = 1;
    Callbacks<float> onValueChanged;

    float Value() const { return value_; }
    // Clamped to the range; listeners hear a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a share of the range, 0..1.
    float NormalizedValue() const;

  protected:
    void Awake() override { ShowFill(); }

  private:
    void ShowFill();
    float value_ = 0;
};

}  // namespace engine
