/*
 * Plays the game's effects and music through audio sources, gated by two switches kept in the
 * settings store: soundOn for effects, musicOn for the music. Start loads both, and the play
 * methods then test the static copies, not the store. Delayed plays and fades run as coroutines of
 * this object, which is kept across scene changes; they hold their source by handle and look it up
 * again after each wait, since it may be gone by then.
 */
#include "audio/SoundManager.h"

#include <algorithm>

#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/Device.h"
#include "runtime/settings/SettingsStore.h"

namespace nursery {
RT_REGISTER(SoundManager);

int SoundManager::musicOn = 1;
int SoundManager::soundOn = 1;
bool SoundManager::forceTurnOff = false;
rt::Handle<SoundManager> SoundManager::instance;

void SoundManager::Reflect(rt::ClassBuilder<SoundManager>& b) {
    b.Field("gameplayMusic", &SoundManager::gameplayMusic)
        .Field("ButtonClick", &SoundManager::ButtonClick)
        .Field("ButtonClick2", &SoundManager::ButtonClick2)
        .Field("PopUpShow", &SoundManager::PopUpShow)
        .Field("PopUpHide", &SoundManager::PopUpHide)
        .Field("ActionCompleted", &SoundManager::ActionCompleted)
        .Field("MinigameCompleted", &SoundManager::MinigameCompleted)
        .Field("Coins", &SoundManager::Coins)
        .Field("MoquitoSmack", &SoundManager::MoquitoSmack)
        .Field("CreamTube", &SoundManager::CreamTube)
        .Field("Baby", &SoundManager::Baby)
        .Field("DropInWater", &SoundManager::DropInWater)
        .Field("Bubble", &SoundManager::Bubble)
        .Field("Shower", &SoundManager::Shower)
        .Field("BathtubPlug", &SoundManager::BathtubPlug)
        .Field("Towel", &SoundManager::Towel)
        .Field("NoseClean", &SoundManager::NoseClean)
        .Field("Teeth", &SoundManager::Teeth)
        .Field("Blender", &SoundManager::Blender)
        .Field("BabyChew", &SoundManager::BabyChew)
        .Field("Liquid", &SoundManager::Liquid)
        .Field("Cereal", &SoundManager::Cereal)
        .Field("BabyCry", &SoundManager::BabyCry)
        .Field("Blanket", &SoundManager::Blanket)
        .Field("LightSwitch", &SoundManager::LightSwitch)
        .Field("CradleSwing", &SoundManager::CradleSwing)
        .Field("ShowItem", &SoundManager::ShowItem)
        .Field("Chimes", &SoundManager::Chimes)
        .Field("RattleToy", &SoundManager::RattleToy)
        .Field("MixingFood", &SoundManager::MixingFood)
        .Field("CurtainClose", &SoundManager::CurtainClose)
        .Field("CurtainOpen", &SoundManager::CurtainOpen)
        .Field("PickUp", &SoundManager::PickUp)
        .Field("Drop", &SoundManager::Drop)
        .Field("OriginalMusicVolume", &SoundManager::OriginalMusicVolume)
        .Method("SetSound", &SoundManager::SetSound)
        .Method("MuteAllSounds", &SoundManager::MuteAllSounds)
        .Method("UnmuteAllSounds", &SoundManager::UnmuteAllSounds)
        .Method("Play_Music", &SoundManager::Play_Music)
        .Method("Stop_Music", &SoundManager::Stop_Music)
        .Method("Play_ButtonClick", &SoundManager::Play_ButtonClick)
        .Method("Play_PopUpShow", &SoundManager::Play_PopUpShow)
        .Method("Play_PopUpHide", &SoundManager::Play_PopUpHide)
        .Method("StopActiveSoundsOnExitAndClearList",
                &SoundManager::StopActiveSoundsOnExitAndClearList);
}

// Searches on first use and again once the known object is destroyed; the result is null where
// none exists, so callers must check.
SoundManager* SoundManager::Instance() {
    if (auto* s = instance.Get()) return s;
    instance = rt::E().FindObjectOfType<SoundManager>();
    return instance.Get();
}

void SoundManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void SoundManager::Start() {
    // Must come before ApplyStoredSwitches: Play_Music sets the source to this volume, so a later
    // reading would lose the scene's own level.
    if (auto* m = gameplayMusic.Get()) OriginalMusicVolume = m->Volume();
    rt::E().DontDestroyOnLoad(gameObject());
    ApplyStoredSwitches();
    rt::Device::KeepScreenOn();
}

void SoundManager::ApplyStoredSwitches() {
    auto& st = rt::SettingsStore::Get();
    if (!st.HasKey("SoundOn")) {
        SetSound(true);  // a fresh install (or a cleared store): on, and written
    } else {
        soundOn = st.GetInt("SoundOn", 1);
        if (soundOn == 0)
            MuteAllSounds();
        else
            UnmuteAllSounds();
    }
    // A missing key counts as on; unlike SoundOn it is not written here.
    musicOn = st.GetInt("MusicOn", 1);
    if (musicOn == 1)
        Play_Music();
    else
        Stop_Music();
}

void SoundManager::SetSound(bool bEnabled) {
    auto& st = rt::SettingsStore::Get();
    st.SetInt("SoundOn", bEnabled ? 1 : 0);
    if (bEnabled)
        UnmuteAllSounds();
    else
        MuteAllSounds();
    soundOn = st.GetInt("SoundOn", 1);
}

namespace {
// Reaches direct children alone; sources on the object itself or further down keep their state.
void SetMuteOfChildren(rt::GameObject* go, bool mute) {
    if (!go) return;
    for (auto& c : go->Children())
        if (auto* a = c->GetComponent<rt::AudioSource>()) a->SetMute(mute);
}
}  // namespace

void SoundManager::MuteAllSounds() { SetMuteOfChildren(gameObject(), true); }
void SoundManager::UnmuteAllSounds() { SetMuteOfChildren(gameObject(), false); }

// Compared by object name, not by pointer, so a source on another object of the same name counts
// as music too; any null gives false.
bool SoundManager::IsMusic(const rt::AudioSource* s) const {
    auto* m = gameplayMusic.Get();
    return s && m && s->gameObject() && m->gameObject() &&
           s->gameObject()->Name() == m->gameObject()->Name();
}

void SoundManager::Play_Music() {
    auto* m = gameplayMusic.Get();
    if (!m || !m->HasClip() || musicOn != 1 || m->IsPlaying()) return;
    // A finished _ChangeVolume may have left the music at another level.
    m->SetVolume(OriginalMusicVolume);
    m->Play();
}

void SoundManager::Stop_Music() {
    auto* m = gameplayMusic.Get();
    if (!m || !m->HasClip() || musicOn != 1) return;
    StartCoroutine(FadeOut(gameplayMusic, 0.1f), "FadeOut");
}

void SoundManager::Play_ButtonClick() {
    auto* s = ButtonClick.Get();
    if (s && s->HasClip() && soundOn == 1) s->Play();
}

void SoundManager::Play_PopUpShow(float time) {
    auto* s = PopUpShow.Get();
    if (s && s->HasClip() && soundOn == 1) StartCoroutine(PlayClip(PopUpShow, time), "PlayClip");
}

void SoundManager::Play_PopUpHide(float time) {
    auto* s = PopUpHide.Get();
    if (s && s->HasClip() && soundOn == 1) StartCoroutine(PlayClip(PopUpHide, time), "PlayClip");
}

rt::Routine SoundManager::PlayClip(Src sound, float time) {
    co_await rt::WaitForSeconds(time);
    if (auto* s = sound.Get()) s->Play();
}

// Lets a playing sound run on, so repeated calls do not restart it; StopAndPlay_Sound does restart
// it.
void SoundManager::Play_Sound(rt::AudioSource* sound) {
    if (sound && !sound->IsPlaying() && soundOn == 1) sound->Play();
}

void SoundManager::StopAndPlay_Sound(rt::AudioSource* sound) {
    if (!sound) return;
    // The stop comes even with sound off: the source falls silent and no new play begins.
    if (sound->IsPlaying()) sound->Stop();
    if (soundOn == 1) sound->Play();
}

void SoundManager::Stop_Sound(rt::AudioSource* sound) {
    if (sound && sound->IsPlaying()) sound->Stop();
}

void SoundManager::Play_Sound(rt::AudioSource* sound, float time) {
    if (soundOn != 1 || !sound) return;
    StartCoroutine(Play_SoundDly(Src(sound), time), "Play_SoundDly");
}

void SoundManager::StopAndPlay_Sound(rt::AudioSource* sound, float time) {
    if (soundOn != 1 || !sound) return;
    StartCoroutine(StopAndPlay_SoundDly(Src(sound), time), "StopAndPlay_SoundDly");
}

rt::Routine SoundManager::Play_SoundDly(Src sound, float time) {
    co_await rt::WaitForSeconds(time);
    auto* s = sound.Get();
    // Tested again, because the switch may have been turned off, or the source started, during the
    // wait.
    if (s && !s->IsPlaying() && soundOn == 1) s->Play();
}

rt::Routine SoundManager::StopAndPlay_SoundDly(Src sound, float time) {
    co_await rt::WaitForSeconds(time);
    auto* s = sound.Get();
    if (!s) co_return;
    if (s->IsPlaying()) s->Stop();
    if (soundOn == 1) s->Play();
}

void SoundManager::ChangeSoundVolume(rt::AudioSource* sound, float time, float value) {
    if (!sound) return;
    bool music = IsMusic(sound);
    // Each kind obeys its own switch: with musicOn 0 and soundOn 1 an effect changes volume, the
    // music does not.
    if ((music && musicOn == 1) || (!music && soundOn == 1))
        StartCoroutine(_ChangeVolume(Src(sound), time, value), "_ChangeVolume");
}

// Here time is the volume taken off per frame, not a duration: from 0.3 with 0.1 it goes 0.2, 0.1,
// 0 and stops, so the frame rate sets the length.
rt::Routine SoundManager::FadeOut(Src sound, float time) {
    auto* s = sound.Get();
    if (!s) co_return;
    // Music returns to its recorded level, as the fade may catch it in the middle of a volume
    // change; other sources get back what they had at the start.
    const float restore = IsMusic(s) ? OriginalMusicVolume : s->Volume();
    while ((s = sound.Get()) && s->Volume() > 0.05f) {
        s->SetVolume(std::max(0.0f, s->Volume() - time));
        co_await rt::NextFrame();
    }
    if ((s = sound.Get())) {
        // Stop comes before the volume is restored, or the tail of the sound would jump back to
        // full level.
        s->Stop();
        s->SetVolume(restore);
    }
}

rt::Routine SoundManager::_ChangeVolume(Src sound, float time, float value) {
    float p = 0;
    co_await rt::WaitForFixedStep();
    while (p < 1) {
        // A time of 0 or less reaches the value in one step and avoids the division.
        p += time > 0 ? rt::FixedDeltaTime() / time : 1.0f;
        auto* s = sound.Get();
        if (!s) co_return;
        float k = std::min(p, 1.0f);
        // k is a share of the distance still left, not of the whole, so the change is not linear.
        // With time 0.1 and a fixed step of 0.02, k runs about 0.2, 0.4, 0.6, 0.8, 1, and a change
        // from 1 to 0 passes 0.8, 0.48, 0.19, 0.04, 0. The last step has k = 1 and lands on value.
        s->SetVolume(s->Volume() + (value - s->Volume()) * k);
        co_await rt::WaitForFixedStep();
    }
}

void SoundManager::StopActiveSoundsOnExitAndClearList() {
    // silenced with a fade while the curtain closes, not cut
    for (auto& h : listStopSoundOnExit)
        if (auto* s = h.Get()) s->Stop(rt::MixBus::kLeaveFade);
    // Emptied on each exit, so a source must be listed again to be stopped at the next one.
    listStopSoundOnExit.clear();
}

}  // namespace nursery
