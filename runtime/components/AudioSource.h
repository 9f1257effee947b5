// An audio source on a scene object: one clip, volume, pitch, loop, mute, play (restarts),
// play after a delay, stop, playing state. Clips are named by path without extension below
// the sounds folder ("sounds/ButtonClick"); a missing clip leaves the source empty.
#pragma once
#include <memory>

#include "runtime/audio/Voice.h"
#include "runtime/core/Script.h"

namespace rt {

class AudioSource : public Component {
  public:
    std::string clipName;
    float volume = 1, pitch = 1;
    bool loop = false, mute = false, playOnAwake = false;

    void Awake() override;
    void OnDestroy() override;
    bool HasClip() const {
        OpenPending();
        return voice_ && voice_->HasClip();
    }
    void SetClip(const std::string& name);
    void Play();
    void PlayDelayed(float seconds);
    void PlayScheduledSamples(uint64_t samples);  // delay counted in samples at 44.1 kHz
    // Stops at once for the game; what sounds fades out (see Voice::Stop).
    void Stop(double fadeSeconds = -1);
    bool IsPlaying() const;
    float Volume() const { return volume; }
    void SetVolume(float v);
    void SetPitch(float p);
    void SetLoop(bool l);
    void SetMute(bool m);
    bool Mute() const { return mute; }
    static void Reflect(ClassBuilder<AudioSource>& b) {
        b.Field("clip", &AudioSource::clipName)
            .Field("volume", &AudioSource::volume)
            .Field("pitch", &AudioSource::pitch)
            .Field("loop", &AudioSource::loop)
            .Field("mute", &AudioSource::mute)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Check(&AudioSource::CheckAssets);
    }
    static void CheckAssets(const AudioSource& a, AssetCheck& check);  // its clip exists

  private:
    void EnsureVoice();
    void OpenPending() const;  // the clip Awake found but left unopened, when first needed
    std::unique_ptr<Voice> voice_;
    mutable std::string pending_;  // that clip's file, "" once opened
};

}  // namespace rt
