#include "dice/supply/ApplicationModel.h"

namespace {
int audioOn = 1;
}

bool ApplicationModel::IsAudioOn() {
    return audioOn == 1;
}

void ApplicationModel::SetAudioOn(bool isOn) {
    audioOn = isOn ? 1 : 0;
}
