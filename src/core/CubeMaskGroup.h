#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// The bright places of a lesson's dimming: one highlight image per place, children of the
// group's node and each a window of the dimming (`engine::CutoutImage`), so showing an image
// opens the dimming under it. Positions are the lesson's overlay positions (canvas units from
// the centre of the group's parent, y up).
class CubeMaskGroup : public engine::Component {
  public:
    // The highlight images, in the order positions are handed to them.
    std::vector<engine::Node*> images;
    engine::Vec2 bias{0, 6};

    // Shows the group with image i at posLst[i] + bias for every given position and hides the
    // other images. Positions beyond the images are left out with a warning.
    void Show(const std::vector<engine::Vec2>& posLst);
    void Hide();
    // The positions shown (as given, without the bias); empty while hidden.
    std::vector<engine::Vec2> Shown() const;

  private:
    std::vector<engine::Vec2> shown;
};
