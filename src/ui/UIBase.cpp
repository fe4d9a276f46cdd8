/*
 * Keeps a screen's set-up, visibility and input apart: node activity shows or hides it, while the
 * canvas group alone decides whether it takes input.
 */
#include "ui/UIBase.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace ZEPT {

void UIBase::Init() {
    isInit = true;
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    // Without a canvas group the screen still shows and hides, but pausing and resuming leave its
    // input unchanged.
    if (!_canvasGroup) engine::Log::Warning("Screen " + GetNode().Name() + " has no CanvasGroup");
    GetNode().SetActive(false);
}

void UIBase::OnEnter() {
    if (!isInit) Init();
    GetNode().SetActive(true);
}

void UIBase::OnPause() {
    SetInteractable(false);
}

void UIBase::OnResume() {
    if (!isInit) Init();
    SetInteractable(true);
}

void UIBase::OnExit() {
    GetNode().SetActive(false);
}

void UIBase::SetInteractable(bool interactable) {
    if (_canvasGroup) _canvasGroup->interactable = interactable;
}

}  // namespace ZEPT
