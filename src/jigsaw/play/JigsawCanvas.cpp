/*
 * Places the jigsaw interface in the camera's space and passes calls on to the popups, the
 * tutorial and the view pool. Init finds the tray strip and readies these parts, so ScrollView
 * returns null before it. The parts set by the template are optional: a call meant for a missing
 * one does nothing.
 */
#include "jigsaw/play/JigsawCanvas.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawCompletePopup.h"
#include "jigsaw/content/JigsawDataController.h"
#include "jigsaw/content/JigsawNoPiecePopup.h"
#include "jigsaw/play/JigsawPools.h"
#include "jigsaw/play/JigsawScrollView.h"
#include "jigsaw/play/JigsawTutorial.h"

namespace ZEPT {

void JigsawCanvas::Init(engine::Camera* camera, float distance) {
    if (auto* canvas = GetComponent<engine::Canvas>()) {
        canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
        canvas->planeDistance = distance;
    }
    scrollView = GetNode().GetComponentInChildren<JigsawScrollView>(true);
    if (jigsawNoPiecePopup) jigsawNoPiecePopup->Init();
    if (jigsawCompletePopup) jigsawCompletePopup->Init();
    if (jigsawViewPool) jigsawViewPool->Prewarm(2);
    if (jigsawTutorial) jigsawTutorial->Init(camera);
}

void JigsawCanvas::Show() {
    JigsawManager* manager = JigsawManager::Instance(GetWorld());
    const JigsawDataController* data = manager ? manager->DataController() : nullptr;
    // The stored index counts from zero, so index 0 reads "Picture 1". Without progress data the
    // old text stays.
    if (titleText && data && data->ProgressData())
        titleText->text = "Picture " + std::to_string(data->ProgressData()->index + 1);
    // Activated last, so the title is already right when the canvas appears.
    GetNode().SetActive(true);
}

// Popups and tutorial are closed while the canvas is still active; its own node goes inactive
// last.
void JigsawCanvas::Hide() {
    if (jigsawCompletePopup && jigsawCompletePopup->GetNode().ActiveSelf())
        jigsawCompletePopup->Hide(false);
    if (jigsawNoPiecePopup && jigsawNoPiecePopup->GetNode().ActiveSelf())
        jigsawNoPiecePopup->Hide(false);
    // A tutorial left mid-way: its hand draws on a canvas of its own.
    if (jigsawTutorial && jigsawTutorial->IsShown()) jigsawTutorial->Hide();
    GetNode().SetActive(false);
}

void JigsawCanvas::ShowNoPiecePop(const std::string& closeStatus) {
    if (jigsawNoPiecePopup) jigsawNoPiecePopup->Show(closeStatus, nullptr);
}

void JigsawCanvas::ShowCompletePop(std::shared_ptr<const JigsawViewData> data,
                                   const std::string& closeStatus) {
    if (jigsawCompletePopup) jigsawCompletePopup->Show(std::move(data), closeStatus);
}

void JigsawCanvas::ShowTutorial(const std::vector<JigsawClip*>& clips,
                                engine::Node* completeTrans) {
    if (jigsawTutorial) jigsawTutorial->StartTutorial(clips, completeTrans);
}

void JigsawCanvas::TutorialDrop(JigsawClip* clip) {
    if (jigsawTutorial) jigsawTutorial->CheckDrop(clip);
}

// OnBackKey ends here too when neither popup is shown, so both ways out close the game with the
// same status.
void JigsawCanvas::OnHomeBtnClick() {
    JigsawManager::GameClose(GetWorld(), "break_to_home");
}

void JigsawCanvas::OnBackKey() {
    // The no-piece popup is asked first; if both are shown, one key press reaches that one only.
    if (jigsawNoPiecePopup && jigsawNoPiecePopup->IsShown())
        jigsawNoPiecePopup->OnBackBtnClick();
    else if (jigsawCompletePopup && jigsawCompletePopup->IsShown())
        jigsawCompletePopup->OnHomeBtnClick();
    else
        OnHomeBtnClick();
}

}  // namespace ZEPT
