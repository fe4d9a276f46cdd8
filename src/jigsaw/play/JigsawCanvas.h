#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Camera;
class Node;
class Text;
}  // namespace engine

namespace ZEPT {

class JigsawClip;
class JigsawCompletePopup;
class JigsawNoPiecePopup;
class JigsawScrollView;
class JigsawTutorial;
class JigsawViewPool;
struct JigsawViewData;

// The jigsaw screen's interface, drawn in the jigsaw camera's space: the top bar, the tray strip,
// the completion and no-piece popups, the tutorial and the pool of picture views.
class JigsawCanvas : public engine::Component {
  public:
    // Set by the canvas template.
    JigsawNoPiecePopup* jigsawNoPiecePopup = nullptr;
    JigsawCompletePopup* jigsawCompletePopup = nullptr;
    JigsawViewPool* jigsawViewPool = nullptr;
    JigsawTutorial* jigsawTutorial = nullptr;
    // The top bar's picture number, written at every Show.
    engine::Text* titleText = nullptr;

    JigsawViewPool* ViewPool() const { return jigsawViewPool; }
    // The tray strip, found among the children at Init.
    JigsawScrollView* ScrollView() const { return scrollView; }

    // Draws in `camera`'s space `distance` in front of it; readies the popups, the view pool and
    // the tutorial.
    void Init(engine::Camera* camera, float distance);
    // Shows the canvas with the current picture's number.
    void Show();
    // Closes an open popup without its animation and a running tutorial, then hides the canvas.
    void Hide();
    void ShowNoPiecePop(const std::string& closeStatus);
    void ShowCompletePop(std::shared_ptr<const JigsawViewData> data,
                         const std::string& closeStatus);
    void ShowTutorial(const std::vector<JigsawClip*>& clips, engine::Node* completeTrans);
    void TutorialDrop(JigsawClip* clip);
    // The home button of the jigsaw screen.
    void OnHomeBtnClick();
    // Escape and the back key: the top popup's way back (the no-piece popup's back, the
    // completion popup's home), else home as the home button.
    void OnBackKey();

  private:
    JigsawScrollView* scrollView = nullptr;
};

}  // namespace ZEPT
