// One playing sound: an OpenAL source owned for as long as the Voice lives, with volume, pitch,
// loop, mute and delayed starts on the game clock. Without an OpenAL context it still keeps its
// playing state by clip length and pitch, so game logic that waits for sounds behaves the same.
// A streamed clip plays from a few buffers queued on the source, which the engine refills from
// the clip's ClipStream before every rendered chunk (loopback) or every frame (output device),
// wrapping round to the start for a loop; the first buffers are filled at the first refill, so
// starting a streamed clip decodes nothing on the spot.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "runtime/audio/AudioClip.h"

namespace rt {

class Voice {
  public:
    Voice();
    ~Voice();
    Voice(const Voice&) = delete;  // the engine tracks voices by address
    Voice& operator=(const Voice&) = delete;

    void SetClip(std::shared_ptr<AudioClip> clip);  // stops a playing sound
    bool HasClip() const { return clip_ != nullptr; }
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }

    // From the start; a sound still playing is faded out beside the new start (a restart).
    void Play();
    void PlayDelayed(double seconds);           // starts after that much game time
    void PlayDelayedSamples(uint64_t samples);  // delay counted in samples at 44.1 kHz
    // Stopped at once for the game (IsPlaying is false); what sounds fades out over `fade`
    // seconds (negative: MixBus::kStopFade, or kLoopStopFade for a loop or a stream).
    void Stop(double fade = -1);
    bool IsPlaying() const;  // true also while a delayed start is pending

    void SetVolume(float v);  // 0..1, clamped
    float Volume() const { return volume_; }
    void SetPitch(float p);  // playback speed, clamped to 0.01..16
    float Pitch() const { return pitch_; }
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }
    void SetMute(bool mute);  // muted voices keep playing silently
    bool Mute() const { return mute_; }
    double Time() const;  // playback position in the clip, seconds

  private:
    friend class AudioEngine;
    bool EnsureSource();  // the AL source for this session, made on first use
    float Gain() const { return mute_ ? 0.0f : volume_; }
    // A sounding source goes to the engine to fade out over `fade` seconds (negative: the
    // default for this voice); false when there was nothing to hear (the source stays).
    bool FadeOutSource(double fade);
    bool StartsAtRest();           // the clip's first frame is near zero and it does not loop
    bool EndsAtRest();             // its last frame is near zero, or it loops
    bool EngineRampsGain() const;  // a fade-in or the fade before the end is running
    void ApplyAll();               // pushes every setting to a fresh source
    void StartNow();
    void PlayDelayedSamplesAtRate(uint64_t samples);  // samples at the engine's rate
    void ReleaseSource();  // engine shutdown: the source dies with the context
    void Simulate(uint64_t frames, int engineRate);  // no-source playing state
    bool Streaming() const { return clip_ && clip_->Streamed(); }
    void StartStream();
    void Feed();           // unqueues played stream buffers, queues new ones, (re)starts
    void DetachBuffers();  // a stopped source gives back its buffer or queue

    std::shared_ptr<AudioClip> clip_;
    unsigned source_ = 0;
    uint64_t sourceSession_ = 0;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool pending_ = false;       // a delayed start is waiting
    uint64_t startAt_ = 0;       // engine sample at which it starts
    uint64_t fadeInStart_ = 0;   // engine sample where the fade-in began
    uint64_t fadeInLength_ = 0;  // samples; 0 when no fade-in runs
    bool fadeInFresh_ = false;   // started since the last rendered chunk
    // a clip played once that does not end at rest fades out over its last moments
    uint64_t endFadeStart_ = 0, endFadeLength_ = 0;  // engine samples; length 0: none
    bool simPlaying_ = false;                        // playing state when there is no source
    double simPos_ = 0.0;                            // position in seconds when there is no source

    std::unique_ptr<ClipStream> stream_;   // while a streamed clip plays
    std::vector<unsigned> streamBuffers_;  // this session's buffers for the queue
    uint64_t streamBuffersSession_ = 0;
    std::vector<unsigned> freeBuffers_;
    std::deque<uint64_t> queuedFrames_;  // frames in each queued buffer, oldest first
    uint64_t streamPlayed_ = 0;          // frames of the buffers played and unqueued
    bool streamEnded_ = false;           // the last frames of a pass are queued
    std::vector<int16_t> chunk_;
};

}  // namespace rt
