/*
 * Awake seeds the setting, setMusic overwrites it, and Update alone acts on it.
 */
#include "audio/MusicManager.h"

#include "runtime/audio/AudioEngine.h"
#include "runtime/settings/SettingsStore.h"

namespace nursery {
RT_REGISTER(MusicManager);

void MusicManager::Awake() {
    auto& st = rt::SettingsStore::Get();
    // Without this, Update would read its default of 0 and silence a fresh install.
    if (!st.HasKey("music")) st.SetInt("music", 1);
}

void MusicManager::Update() {
    int v = rt::SettingsStore::Get().GetInt("music", 0);
    // Values other than 0 and 1 leave the output unchanged.
    if (v == 1) {
        rt::AudioEngine::Get().SetMasterVolume(1);
        if (auto* g = music_on.Get()) g->SetActive(true);
    } else if (v == 0) {
        rt::AudioEngine::Get().SetMasterVolume(0);
        if (auto* g = music_on.Get()) g->SetActive(false);
    }
}

void MusicManager::setMusic(int num) { rt::SettingsStore::Get().SetInt("music", num); }

}  // namespace nursery
