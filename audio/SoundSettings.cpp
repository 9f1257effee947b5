/*
 * Loads the sound and music switches from the settings store into static fields of SoundManager,
 * then flips them on request, updates the button markers and writes both switches back. The static
 * fields are the live state. The store is read only by InitialiseSoundSettings, so each toggle
 * saves at once.
 */
#include "audio/SoundSettings.h"

#include "audio/SoundManager.h"
#include "runtime/core/Engine.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Image.h"

namespace nursery {
RT_REGISTER(SoundSettings);

namespace {
// The flag on is the state of the marker, not of the switch: soundOn == 0 passes true. A missing
// button or image is ignored.
void SetMarker(const char* button, bool on) {
    rt::GameObject* go = rt::E().Find(button);
    if (!go) return;
    rt::GameObject* off = go->FindChild("Off");
    if (auto* img = (off ? off : go)->GetComponent<rt::Image>()) img->SetEnabled(on);
}
}  // namespace

void SoundSettings::Start() { InitialiseSoundSettings(); }

void SoundSettings::InitialiseSoundSettings() {
    auto& st = rt::SettingsStore::Get();
    SoundManager::musicOn = st.GetInt("MusicOn", 1);
    SoundManager::soundOn = st.GetInt("SoundOn", 1);
    SetMarker("SoundOnOff", SoundManager::soundOn == 0);
    SetMarker("MusicOnOff", SoundManager::musicOn == 0);
}

void SoundSettings::Save() {
    auto& st = rt::SettingsStore::Get();
    st.SetInt("SoundOn", SoundManager::soundOn);
    st.SetInt("MusicOn", SoundManager::musicOn);
    st.Save();
}

// Only used in scenes reached after the sound manager exists; without one the switches still
// change and are stored.
void SoundSettings::SoundOnOff() {
    SoundManager* sm = SoundManager::Instance();
    if (SoundManager::soundOn == 1) {
        SoundManager::soundOn = 0;
        if (sm) sm->MuteAllSounds();
        SetMarker("SoundOnOff", true);
    } else {
        SoundManager::soundOn = 1;
        if (sm) {
            // Unmute comes first, so the click is played with sounds already back on.
            sm->UnmuteAllSounds();
            sm->Play_ButtonClick();
        }
        SetMarker("SoundOnOff", false);
    }
    Save();
}

void SoundSettings::MusicOnOff() {
    SoundManager* sm = SoundManager::Instance();
    if (sm) sm->Play_ButtonClick();
    if (SoundManager::musicOn == 1) {
        if (sm) sm->Stop_Music();
        SoundManager::musicOn = 0;
        SetMarker("MusicOnOff", true);
    } else {
        // Set before Play_Music, so that call already finds the switch on.
        SoundManager::musicOn = 1;
        if (sm) sm->Play_Music();
        SetMarker("MusicOnOff", false);
    }
    Save();
}

}  // namespace nursery
