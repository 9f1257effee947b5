// Owns every sound of the game: the background music and one audio source per effect, on the
// direct children of its object. Keeps the player's "sound" and "music" switches (settings
// "SoundOn" / "MusicOn"), survives scene loads and keeps the screen on for the whole run.
#pragma once
#include <string>
#include <vector>

#include "runtime/components/AudioSource.h"
#include "runtime/core/Script.h"

namespace nursery {

class SoundManager : public rt::Script {
  public:
    using Src = rt::Handle<rt::AudioSource>;

    static int musicOn;  // 1 music on, 0 off
    static int soundOn;  // 1 effects on, 0 off
    static bool forceTurnOff;

    Src gameplayMusic, ButtonClick, ButtonClick2, PopUpShow, PopUpHide, ActionCompleted,
        MinigameCompleted, Coins, MoquitoSmack, CreamTube;
    std::vector<Src> Baby;
    Src DropInWater, Bubble, Shower, BathtubPlug, Towel, NoseClean, Teeth, Blender, BabyChew,
        Liquid, Cereal, BabyCry, Blanket, LightSwitch, CradleSwing, ShowItem, Chimes, RattleToy,
        MixingFood;
    // The curtain closing and opening, and the one soft pick-up and drop of every dragged toy,
    // tool and item.
    Src CurtainClose, CurtainOpen, PickUp, Drop;

    float OriginalMusicVolume = 1;
    std::vector<Src> listStopSoundOnExit;  // stopped and emptied when the scene is left

    // The shared manager, found in the loaded scenes on first use; nullptr when none exists.
    static SoundManager* Instance();

    void Start() override;
    void OnDestroy() override;

    // The two switches from the settings store, as at start-up (also after the store was
    // cleared): an absent "SoundOn" is a fresh install, switched on and written.
    void ApplyStoredSwitches();
    void SetSound(bool bEnabled);
    void MuteAllSounds();
    void UnmuteAllSounds();
    void Play_Music();
    void Stop_Music();
    void Play_ButtonClick();
    void Play_PopUpShow(float time);
    void Play_PopUpHide(float time);

    void Play_Sound(rt::AudioSource* sound);
    void StopAndPlay_Sound(rt::AudioSource* sound);
    void Stop_Sound(rt::AudioSource* sound);
    void Play_Sound(rt::AudioSource* sound, float time);
    void StopAndPlay_Sound(rt::AudioSource* sound, float time);
    void ChangeSoundVolume(rt::AudioSource* sound, float time, float value);
    void StopActiveSoundsOnExitAndClearList();
    // The sounds of the curtain and of every drag, each restarted when it comes again; nothing
    // while sound is off.
    void PlayCurtainClose() { StopAndPlay_Sound(CurtainClose); }
    void PlayCurtainOpen() { StopAndPlay_Sound(CurtainOpen); }
    void PlayPickUp() { StopAndPlay_Sound(PickUp); }
    void PlayDrop() { StopAndPlay_Sound(Drop); }
    // Same operations on a slot handle (an empty slot is skipped).
    void Play_Sound(const Src& s) { Play_Sound(s.Get()); }
    void StopAndPlay_Sound(const Src& s) { StopAndPlay_Sound(s.Get()); }
    void Stop_Sound(const Src& s) { Stop_Sound(s.Get()); }
    void Play_Sound(const Src& s, float time) { Play_Sound(s.Get(), time); }
    void StopAndPlay_Sound(const Src& s, float time) { StopAndPlay_Sound(s.Get(), time); }
    void ChangeSoundVolume(const Src& s, float time, float value) {
        ChangeSoundVolume(s.Get(), time, value);
    }
    void AddStopOnExit(const Src& s) { listStopSoundOnExit.push_back(s); }

    // Timed routines behind the delayed operations.
    rt::Routine PlayClip(Src sound, float time);
    rt::Routine Play_SoundDly(Src sound, float time);
    rt::Routine StopAndPlay_SoundDly(Src sound, float time);
    rt::Routine FadeOut(Src sound, float time);
    rt::Routine _ChangeVolume(Src sound, float time, float value);

    static void Reflect(rt::ClassBuilder<SoundManager>& b);

  private:
    bool IsMusic(const rt::AudioSource* s) const;
    static rt::Handle<SoundManager> instance;
};

}  // namespace nursery
