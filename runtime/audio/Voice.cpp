#include "runtime/audio/Voice.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Log.h"

namespace rt {
namespace {
// Queued ahead for a streamed clip: 6 x 8192 frames, over a second at 44.1 kHz, so an output
// device mixing on its own thread rides out a long frame; a rendered chunk (1024 frames) at the
// highest pitch (16) takes two buffers.
constexpr int kStreamBuffers = 6;
constexpr size_t kStreamFrames = 8192;

// Filled at once up to this many: the buffers one rendered chunk takes at the voice's pitch,
// and one more (two at an ordinary pitch, three at the highest); past that the queue grows by
// one as each buffer is played out. A stream's start decodes 0.37 s in its first frame, not all
// 1.1 s, and the queue is whole after its first second. Raising the pitch fills up to the new
// count at once.
size_t StreamAtOnce(float pitch, int clipRate, int outputRate) {
    const double perChunk = double(AudioEngine::kRenderChunk) * pitch * clipRate /
                            std::max(outputRate, 1) / double(kStreamFrames);
    return std::min<size_t>(kStreamBuffers, size_t(std::ceil(perChunk)) + 1);
}
}  // namespace

Voice::Voice() { AudioEngine::Get().RegisterVoice(this); }

Voice::~Voice() {
    FadeOutSource(MixBus::kGoneFade);  // a scene's sound goes out softly with its object
    ReleaseSource();
    AudioEngine::Get().UnregisterVoice(this);
}

bool Voice::EnsureSource() {
    AudioEngine& engine = AudioEngine::Get();
    if (!engine.HasContext()) return false;
    if (source_ != 0 && sourceSession_ == engine.Session()) return true;
    source_ = 0;
    const ALuint id = engine.AcquireSource();
    if (id == 0) {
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
    alSourcef(source_, AL_GAIN, Gain());
    alSourcef(source_, AL_PITCH, pitch_);
    // a streamed clip loops by going round in its stream, not by looping the queue
    alSourcei(source_, AL_LOOPING, loop_ && !Streaming() ? AL_TRUE : AL_FALSE);
    // the buffer is attached when the clip starts: a clip is decoded when first played
    alSourcei(source_, AL_BUFFER, 0);
    // Stereo clips go straight to the speakers instead of being virtualised.
    alSourcei(source_, AL_DIRECT_CHANNELS_SOFT,
              clip_ && clip_->Channels() == 2 ? AL_TRUE : AL_FALSE);
}

void Voice::DetachBuffers() {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    stream_.reset();
    queuedFrames_.clear();
    freeBuffers_ = streamBuffers_;
}

void Voice::StartStream() {
    AudioEngine& engine = AudioEngine::Get();
    if (streamBuffersSession_ != engine.Session()) {
        streamBuffers_.assign(kStreamBuffers, 0);
        alGetError();
        alGenBuffers(kStreamBuffers, streamBuffers_.data());
        if (alGetError() != AL_NO_ERROR) {
            streamBuffers_.clear();
            return;
        }
        streamBuffersSession_ = engine.Session();
    }
    DetachBuffers();
    stream_ = std::make_unique<ClipStream>(clip_);
    streamPlayed_ = 0;
    streamEnded_ = false;
}

void Voice::Feed() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    bool grow = processed > 0;
    for (; processed > 0 && !queuedFrames_.empty(); --processed) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source_, 1, &b);
        streamPlayed_ += queuedFrames_.front();
        queuedFrames_.pop_front();
        freeBuffers_.push_back(b);
    }
    const int channels = clip_->Channels();
    chunk_.resize(kStreamFrames * size_t(channels));
    const size_t atOnce =
        StreamAtOnce(pitch_, clip_->SampleRate(), AudioEngine::Get().SampleRate());
    while (!freeBuffers_.empty() && !streamEnded_) {
        if (queuedFrames_.size() >= atOnce) {
            if (!grow) break;
            grow = false;
        }
        const size_t n = stream_->Read(chunk_.data(), kStreamFrames, loop_);
        if (n < kStreamFrames) streamEnded_ = true;  // the end of a pass that does not loop
        if (n == 0) break;
        const ALuint b = freeBuffers_.back();
        freeBuffers_.pop_back();
        alBufferData(b, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, chunk_.data(),
                     static_cast<ALsizei>(n * size_t(channels) * sizeof(int16_t)),
                     clip_->SampleRate());
        alSourceQueueBuffers(source_, 1, &b);
        queuedFrames_.push_back(n);
    }
    // the start is queued: from now on each chunk is decoded ahead, off this thread
    if (queuedFrames_.size() >= atOnce) stream_->DecodeAhead();
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return;
    if (queuedFrames_.empty()) {
        if (streamEnded_) DetachBuffers();  // played to its end
        return;
    }
    alSourcePlay(source_);  // the first buffers, or after the device ran the queue dry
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
    stream_.reset();
    queuedFrames_.clear();
    freeBuffers_.clear();
    if (!streamBuffers_.empty() && engine.HasContext() && streamBuffersSession_ == engine.Session())
        alDeleteBuffers(static_cast<ALsizei>(streamBuffers_.size()), streamBuffers_.data());
    streamBuffers_.clear();
    streamBuffersSession_ = 0;
}

void Voice::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
    // Detach the old buffer before the old clip may be freed.
    if (source_ != 0 && sourceSession_ == AudioEngine::Get().Session()) ApplyAll();
}

bool Voice::StartsAtRest() {
    if (!clip_ || loop_ || Streaming()) return false;
    const std::vector<int16_t>& s = clip_->Samples();
    for (size_t c = 0; c < size_t(clip_->Channels()) && c < s.size(); ++c)
        if (std::abs(int(s[c])) > 328) return false;  // 1% of full scale
    return true;
}

bool Voice::EndsAtRest() {
    if (loop_) return true;
    if (!clip_ || Streaming()) return false;
    const std::vector<int16_t>& s = clip_->Samples();
    const size_t ch = size_t(clip_->Channels());
    for (size_t c = 0; c < ch && c < s.size(); ++c)
        if (std::abs(int(s[s.size() - ch + c])) > 328) return false;
    return true;
}

bool Voice::EngineRampsGain() const {
    return fadeInLength_ || (endFadeLength_ && AudioEngine::Get().ClockSamples() >= endFadeStart_);
}

bool Voice::FadeOutSource(double fade) {
    AudioEngine& engine = AudioEngine::Get();
    if (source_ == 0 || sourceSession_ != engine.Session() || !engine.HasContext()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    const bool sounding = stream_ ? !queuedFrames_.empty() : state == AL_PLAYING;
    ALfloat gain = 0.0f;
    alGetSourcef(source_, AL_GAIN, &gain);
    if (!sounding || !(gain > 0.0f)) return false;
    if (fade < 0) fade = loop_ || Streaming() ? MixBus::kLoopStopFade : MixBus::kStopFade;
    AudioEngine::Tail tail;
    tail.source = source_;
    tail.from = gain;
    tail.clip = clip_;
    if (stream_) {
        // the queue plays on in the tail; the next start of this voice makes new buffers
        if (state != AL_PLAYING) alSourcePlay(source_);
        tail.buffers = std::move(streamBuffers_);
        streamBuffers_.clear();
        streamBuffersSession_ = 0;
        stream_.reset();
        queuedFrames_.clear();
        freeBuffers_.clear();
    }
    engine.HandOver(std::move(tail), fade);
    source_ = 0;
    fadeInLength_ = 0;
    endFadeLength_ = 0;
    fadeInFresh_ = false;
    return true;
}

void Voice::StartNow() {
    simPlaying_ = false;
    simPos_ = 0.0;
    if (!clip_) return;
    FadeOutSource(-1);  // a restart: what still sounds fades out beside the new start
    if (EnsureSource()) {
        AudioEngine& engine = AudioEngine::Get();
        fadeInLength_ = 0;
        fadeInFresh_ = false;
        endFadeLength_ = 0;
        if (Streaming()) {
            StartStream();
        } else {
            const unsigned buffer = clip_->BufferId();  // decoded now if nobody did yet
            if (buffer == 0) return;
            alSourceStop(source_);
            alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
        }
        if (StartsAtRest()) {
            alSourcef(source_, AL_GAIN, Gain());
        } else {
            // from silence up to the clip's level, in the engine's fade chunks
            alSourcef(source_, AL_GAIN, 0.0f);
            const double fade = loop_ || Streaming() ? MixBus::kLoopFadeIn : MixBus::kFadeIn;
            fadeInStart_ = engine.ClockSamples();
            fadeInLength_ =
                std::max<uint64_t>(1, uint64_t(std::llround(fade * engine.SampleRate())));
            fadeInFresh_ = true;
        }
        if (!EndsAtRest() && clip_->Frames() > 0) {
            // played once, a loop's last sample is anywhere: its end fades like a loop stopped
            const uint64_t total =
                uint64_t(std::llround(clip_->Length() / pitch_ * engine.SampleRate()));
            endFadeLength_ = std::clamp<uint64_t>(
                uint64_t(std::llround(MixBus::kLoopStopFade * engine.SampleRate())), 1,
                total / 2 + 1);
            endFadeStart_ = engine.ClockSamples() + total - std::min(total, endFadeLength_);
        }
        if (!Streaming()) alSourcePlay(source_);  // a stream starts at its first refill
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

void Voice::Stop(double fade) {
    pending_ = false;
    simPlaying_ = false;
    simPos_ = 0.0;
    fadeInLength_ = 0;
    endFadeLength_ = 0;
    if (source_ != 0 && sourceSession_ == AudioEngine::Get().Session() &&
        AudioEngine::Get().HasContext()) {
        if (FadeOutSource(fade)) return;
        if (stream_)
            DetachBuffers();
        else
            alSourceStop(source_);
    }
}

bool Voice::IsPlaying() const {
    if (pending_) return true;
    AudioEngine& engine = AudioEngine::Get();
    if (source_ != 0 && sourceSession_ == engine.Session() && engine.HasContext()) {
        ALint state = AL_STOPPED;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        // a stream plays until its last queued frames are heard, also before its first refill
        // and while a starved device waits for the next one
        if (stream_) return !(streamEnded_ && state == AL_STOPPED);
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
        if (stream_ && clip_->Frames() > 0)
            return static_cast<double>((streamPlayed_ + uint64_t(offset)) % clip_->Frames()) /
                   clip_->SampleRate();
        return static_cast<double>(offset) / clip_->SampleRate();
    }
    return simPos_;
}

void Voice::SetVolume(float v) {
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    // during a fade-in the engine sets the gain at every chunk
    if (source_ != 0 && sourceSession_ == AudioEngine::Get().Session() && !EngineRampsGain())
        alSourcef(source_, AL_GAIN, Gain());
}

void Voice::SetPitch(float p) {
    pitch_ = std::isfinite(p) ? std::clamp(p, 0.01f, 16.0f) : 1.0f;
    if (source_ != 0 && sourceSession_ == AudioEngine::Get().Session())
        alSourcef(source_, AL_PITCH, pitch_);
}

void Voice::SetLoop(bool loop) {
    loop_ = loop;
    if (loop_) endFadeLength_ = 0;  // it goes round: no end to fade
    if (source_ != 0 && sourceSession_ == AudioEngine::Get().Session())
        alSourcei(source_, AL_LOOPING, loop_ && !Streaming() ? AL_TRUE : AL_FALSE);
}

void Voice::SetMute(bool mute) {
    mute_ = mute;
    if (source_ != 0 && sourceSession_ == AudioEngine::Get().Session() && !EngineRampsGain())
        alSourcef(source_, AL_GAIN, Gain());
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
