#include "runtime/audio/Voice.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Log.h"

namespace rt {

Voice::Voice() { AudioEngine::Get().RegisterVoice(this); }

Voice::~Voice() {
    ReleaseSource();
    AudioEngine::Get().UnregisterVoice(this);
}

bool Voice::EnsureSource() {
    AudioEngine& engine = AudioEngine::Get();
    if (!engine.HasContext()) return false;
    if (source_ != 0 && sourceSession_ == engine.Session()) return true;
    source_ = 0;
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        if (!engine.warnedSources_) {
            engine.warnedSources_ = true;
            Log("audio: out of OpenAL sources; further voices play silently");
        }
        return false;
    }
    source_ = id;
    sourceSession_ = engine.Session();
    // Sound in this game is not positional: every source sits on the listener.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    ApplyAll();
    return true;
}

void Voice::ApplyAll() {
    if (source_ == 0) return;
    alSourcef(source_, AL_GAIN, mute_ ? 0.0f : volume_);
    alSourcef(source_, AL_PITCH, pitch_);
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    const unsigned buffer = clip_ ? clip_->BufferId() : 0;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    // Stereo clips go straight to the speakers instead of being virtualised.
    alSourcei(source_, AL_DIRECT_CHANNELS_SOFT,
              clip_ && clip_->Channels() == 2 ? AL_TRUE : AL_FALSE);
}

void Voice::ReleaseSource() {
    pending_ = false;
    simPlaying_ = false;
    simPos_ = 0.0;
    AudioEngine& engine = AudioEngine::Get();
    if (source_ != 0 && engine.HasContext() && sourceSession_ == engine.Session()) {
        ALuint id = source_;
        alSourceStop(id);
        alSourcei(id, AL_BUFFER, 0);
        alDeleteSources(1, &id);
    }
    source_ = 0;
}

void Voice::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
    // Detach the old buffer before the old clip may be freed.
    if (source_ != 0 && sourceSession_ == AudioEngine::Get().Session()) ApplyAll();
}

void Voice::StartNow() {
    simPlaying_ = false;
    simPos_ = 0.0;
    if (!clip_) return;
    if (EnsureSource()) {
        if (clip_->BufferId() == 0) return;
        alSourceRewind(source_);
        alSourcePlay(source_);
    } else {
        simPlaying_ = true;
    }
}

void Voice::Play() {
    pending_ = false;
    StartNow();
}

void Voice::PlayDelayed(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        Play();
        return;
    }
    AudioEngine& engine = AudioEngine::Get();
    PlayDelayedSamplesAtRate(static_cast<uint64_t>(std::llround(seconds * engine.SampleRate())));
}

void Voice::PlayDelayedSamples(uint64_t samples) {
    const int rate = AudioEngine::Get().SampleRate();
    // The delay is given at 44.1 kHz; the engine clock may run at another rate.
    const uint64_t atRate =
        rate == 44100 ? samples
                      : static_cast<uint64_t>(std::llround(double(samples) * rate / 44100.0));
    PlayDelayedSamplesAtRate(atRate);
}

void Voice::PlayDelayedSamplesAtRate(uint64_t samples) {
    Stop();
    if (!clip_) return;
    if (samples == 0) {
        Play();
        return;
    }
    pending_ = true;
    startAt_ = AudioEngine::Get().ClockSamples() + samples;
}

void Voice::Stop() {
    pending_ = false;
    simPlaying_ = false;
    simPos_ = 0.0;
    if (source_ != 0 && sourceSession_ == AudioEngine::Get().Session() &&
        AudioEngine::Get().HasContext())
        alSourceStop(source_);
}

bool Voice::IsPlaying() const {
    if (pending_) return true;
    AudioEngine& engine = AudioEngine::Get();
    if (source_ != 0 && sourceSession_ == engine.Session() && engine.HasContext()) {
        ALint state = AL_STOPPED;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    return simPlaying_;
}

double Voice::Time() const {
    if (pending_ || !clip_) return 0.0;
    AudioEngine& engine = AudioEngine::Get();
    if (source_ != 0 && sourceSession_ == engine.Session() && engine.HasContext()) {
        ALint offset = 0;
        alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
        return static_cast<double>(offset) / clip_->SampleRate();
    }
    return simPos_;
}

void Voice::SetVolume(float v) {
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    if (source_ != 0 && sourceSession_ == AudioEngine::Get().Session())
        alSourcef(source_, AL_GAIN, mute_ ? 0.0f : volume_);
}

void Voice::SetPitch(float p) {
    pitch_ = std::isfinite(p) ? std::clamp(p, 0.01f, 16.0f) : 1.0f;
    if (source_ != 0 && sourceSession_ == AudioEngine::Get().Session())
        alSourcef(source_, AL_PITCH, pitch_);
}

void Voice::SetLoop(bool loop) {
    loop_ = loop;
    if (source_ != 0 && sourceSession_ == AudioEngine::Get().Session())
        alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void Voice::SetMute(bool mute) {
    mute_ = mute;
    if (source_ != 0 && sourceSession_ == AudioEngine::Get().Session())
        alSourcef(source_, AL_GAIN, mute_ ? 0.0f : volume_);
}

void Voice::Simulate(uint64_t frames, int engineRate) {
    if (!simPlaying_ || !clip_) return;
    const double length = clip_->Length();
    simPos_ += static_cast<double>(frames) / engineRate * pitch_;
    if (simPos_ < length) return;
    if (loop_ && length > 0.0) {
        simPos_ = std::fmod(simPos_, length);
    } else {
        simPlaying_ = false;
        simPos_ = 0.0;
    }
}

}  // namespace rt
