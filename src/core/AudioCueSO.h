#pragma once
#include "engine/audio/AudioCue.h"

// A sound the game asks for by asset (a pop, a popup opening): groups of clips that sound
// together, one clip of each per request, and whether it loops.
class AudioCueSO : public engine::AudioCueData {};
