#include "runtime/components/AudioSource.h"

#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"

namespace rt {
RT_REGISTER(AudioSource);

void AudioSource::CheckAssets(const AudioSource& a, AssetCheck& check) {
    if (a.clipName.empty() || Assets::Find(a.clipName + ".ogg") ||
        Assets::Find(a.clipName + ".wav"))
        return;
    check.Problem(a, "missing sound \"" + a.clipName + "\"");
}

void AudioSource::EnsureVoice() {
    if (voice_) return;
    voice_ = std::make_unique<Voice>();
    voice_->SetVolume(volume);
    voice_->SetPitch(pitch);
    voice_->SetLoop(loop);
    voice_->SetMute(mute);
}

void AudioSource::SetClip(const std::string& name) {
    clipName = name;
    EnsureVoice();
    if (name.empty()) {
        voice_->SetClip(nullptr);
        return;
    }
    std::shared_ptr<AudioClip> clip;
    for (const char* ext : {".ogg", ".wav"})
        if (Assets::Exists(name + ext)) {
            clip = AudioEngine::Get().LoadClip(name + ext);
            break;
        }
    if (!clip) Log("sound missing: " + name + " (on " + gameObject()->Path() + ")");
    voice_->SetClip(clip);
}

void AudioSource::Awake() {
    EnsureVoice();
    if (!clipName.empty()) SetClip(clipName);
    if (playOnAwake && HasClip()) Play();
}

void AudioSource::OnDestroy() { voice_.reset(); }

void AudioSource::Play() {
    EnsureVoice();
    voice_->Play();
}
void AudioSource::PlayDelayed(float s) {
    EnsureVoice();
    voice_->PlayDelayed(s);
}
void AudioSource::PlayScheduledSamples(uint64_t n) {
    EnsureVoice();
    voice_->PlayDelayedSamples(n);
}
void AudioSource::Stop(double fadeSeconds) {
    if (voice_) voice_->Stop(fadeSeconds);
}
bool AudioSource::IsPlaying() const { return voice_ && voice_->IsPlaying(); }
void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    EnsureVoice();
    voice_->SetVolume(volume);
}
void AudioSource::SetPitch(float p) {
    pitch = p;
    EnsureVoice();
    voice_->SetPitch(p);
}
void AudioSource::SetLoop(bool l) {
    loop = l;
    EnsureVoice();
    voice_->SetLoop(l);
}
void AudioSource::SetMute(bool m) {
    mute = m;
    EnsureVoice();
    voice_->SetMute(m);
}

}  // namespace rt
