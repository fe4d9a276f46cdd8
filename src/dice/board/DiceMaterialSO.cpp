/*
 * Finds a clip's length by exact name; the first match wins, as when two clips share one name.
 */
#include "dice/board/DiceMaterialSO.h"

#include "engine/core/Log.h"

float DiceMaterialSO::GetClipDuration(const std::string& name) const {
    if (!animatorController) return 0;
    for (const auto& clip : animatorController->Clips()) {
        engine::Log::Debug("clip?.name: " + clip.name);
        if (clip.name == name) return clip.length;
    }
    return 0;
}
