// Separate sound-effects and music buttons ("SoundOnOff", "MusicOnOff"), working on the sound
// manager's switches and its settings keys. Each button's "off" marker is the image of its
// child "Off" (or, without one, of the button itself), enabled while its switch is off.
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class SoundSettings : public rt::Script {
  public:
    void Start() override;
    void InitialiseSoundSettings();
    void SoundOnOff();
    void MusicOnOff();

    static void Reflect(rt::ClassBuilder<SoundSettings>& b) {
        b.Method("InitialiseSoundSettings", &SoundSettings::InitialiseSoundSettings)
            .Method("SoundOnOff", &SoundSettings::SoundOnOff)
            .Method("MusicOnOff", &SoundSettings::MusicOnOff);
    }

  private:
    void Save();
};

}  // namespace nursery
