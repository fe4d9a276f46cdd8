#pragma once

// The player's stored state. For now only the sound setting, kept in memory.
class ApplicationModel {
  public:
    static bool IsAudioOn();
    static void SetAudioOn(bool isOn);
};
