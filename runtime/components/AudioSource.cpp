/*
 * Plays a scene object's clip through a Voice that is made on first need. The public fields hold
 * the settings: each setter writes its field and then the voice, and a new voice is filled from
 * the fields. A clip reaches the voice either at once through SetClip, or by way of pending_,
 * which Awake fills and OpenPending empties before playback starts.
 */
#include "runtime/components/AudioSource.h"

#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"

namespace rt {
RT_REGISTER(AudioSource);

void AudioSource::CheckAssets(const AudioSource& a, AssetCheck& check) {
    // A source with no clip name passes; otherwise either extension is enough.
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

namespace {
std::string ClipFile(const std::string& name) {
    // The order decides: with both files present, the .ogg is taken.
    for (const char* ext : {".ogg", ".wav"})
        if (Assets::Exists(name + ext)) return name + ext;
    return "";
}
}  // namespace

void AudioSource::SetClip(const std::string& name) {
    clipName = name;
    // Otherwise the next Play would let OpenPending replace this clip with the one Awake found.
    pending_.clear();
    EnsureVoice();
    if (name.empty()) {
        voice_->SetClip(nullptr);
        return;
    }
    const std::string file = ClipFile(name);
    std::shared_ptr<AudioClip> clip = file.empty() ? nullptr : AudioEngine::Get().LoadClip(file);
    if (file.empty()) Log("sound missing: " + name + " (on " + gameObject()->Path() + ")");
    voice_->SetClip(clip);
}

// The clip's file is opened when the source first plays or is asked whether it has a clip, or
// once the first frame is on screen, whichever comes first: a scene's many sources cost its
// first frame nothing.
void AudioSource::Awake() {
    EnsureVoice();
    if (clipName.empty()) return;
    if (playOnAwake) {
        SetClip(clipName);
        if (HasClip()) Play();
        return;
    }
    voice_->SetClip(nullptr);
    pending_ = ClipFile(clipName);
    if (pending_.empty())
        Log("sound missing: " + clipName + " (on " + gameObject()->Path() + ")");
    else
        AudioEngine::Get().LoadClipLater(pending_);
}

void AudioSource::OpenPending() const {
    if (pending_.empty() || !voice_) return;
    // Taken out before loading, so the file is asked for once, even if the load gives no clip.
    const std::string file = std::move(pending_);
    pending_.clear();
    voice_->SetClip(AudioEngine::Get().LoadClip(file));
}

// Afterwards IsPlaying is false and Stop does nothing, but Play or a setter would make a new
// voice.
void AudioSource::OnDestroy() { voice_.reset(); }

void AudioSource::Play() {
    // The voice must exist first, as OpenPending returns early without one.
    EnsureVoice();
    OpenPending();
    voice_->Play();
}
void AudioSource::PlayDelayed(float s) {
    EnsureVoice();
    OpenPending();
    voice_->PlayDelayed(s);
}
void AudioSource::PlayScheduledSamples(uint64_t n) {
    EnsureVoice();
    OpenPending();
    voice_->PlayDelayedSamples(n);
}
void AudioSource::Stop(double fadeSeconds) {
    if (voice_) voice_->Stop(fadeSeconds);
}
bool AudioSource::IsPlaying() const { return voice_ && voice_->IsPlaying(); }
void AudioSource::SetVolume(float v) {
    // The field keeps the clamped value: SetVolume(1.5) makes Volume() return 1.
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
