// The game's audio engine on OpenAL Soft: one process-wide device and context, clip loading and
// caching, delayed starts on the game clock, loopback rendering for headless runs and tests, and
// the --audio-out capture of what was heard. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/WavWriter.h"

namespace rt {

class Voice;

enum class AudioMode {
    Device,    // the real output device, mixed by OpenAL in real time
    Loopback,  // rendered into memory, advancing only in Advance() with the game's virtual clock
};

// Where sound actually goes after Init.
enum class AudioBackend { None, Device, Loopback, Silent };

// Level of the mix rendered by the last Advance, full scale 1.0, over both channels.
struct AudioLevel {
    float peak = 0.0f;
    float rms = 0.0f;
    uint64_t frames = 0;  // frames rendered by that Advance
};

class AudioEngine {
  public:
    static AudioEngine& Get();

    // Device: real output; when no device opens, one log line and the loopback device is used
    // (rendered and discarded) so playing states still follow the clips.
    // Loopback: audio advances only in Advance(). When even that is impossible, one log line and
    // a silent fallback that tracks playing states by clip length and pitch.
    // Returns true when an OpenAL context runs, false on the silent fallback (the game goes on).
    // Calling Init again shuts the running session down first.
    bool Init(AudioMode mode, int sampleRate = 44100);
    // Stops every voice, frees every OpenAL object and writes the capture file if one was asked
    // for. Voices and clips that live on keep their settings and work again after the next Init.
    void Shutdown();
    bool IsInitialized() const { return backend_ != AudioBackend::None; }
    bool IsLoopback() const { return backend_ == AudioBackend::Loopback; }
    AudioBackend Backend() const { return backend_; }
    int SampleRate() const { return rate_; }

    // Once per frame with the frame time: starts delayed plays on their sample, renders loopback
    // audio (carrying the fractional sample to the next frame) and feeds the capture.
    void Advance(double seconds);
    double ClockSeconds() const { return static_cast<double>(clock_) / rate_; }
    uint64_t ClockSamples() const { return clock_; }  // at SampleRate()

    // 16-bit stereo WAV of the mix (loopback rendering only; silence on the silent fallback).
    // Takes effect now if running, else at the next Init; written out at Shutdown.
    void SetCaptureFile(const std::string& wavPath);

    void SetMasterVolume(float v);  // 0..1, clamped
    float MasterVolume() const { return master_; }

    // .ogg or .wav, cached by path for the session. nullptr and one log line naming the file
    // when it cannot be loaded (once per file and session).
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);

    AudioLevel LastMixLevel() const { return level_; }

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

  private:
    friend class Voice;
    friend class AudioClip;
    AudioEngine() = default;
    ~AudioEngine();

    bool HasContext() const {
        return backend_ == AudioBackend::Device || backend_ == AudioBackend::Loopback;
    }
    uint64_t Session() const { return session_; }
    bool OpenDevice(int sampleRate, std::string* why);
    bool OpenLoopback(int sampleRate, std::string* why);
    void CloseAl();
    void StartDueVoices();
    void Render(uint64_t frames);
    void OpenCapture();
    void RegisterVoice(Voice* v) { voices_.push_back(v); }
    void UnregisterVoice(Voice* v);
    void RegisterClip(AudioClip* c) { clips_.push_back(c); }
    void UnregisterClip(AudioClip* c);

    AudioBackend backend_ = AudioBackend::None;
    void* device_ = nullptr;    // ALCdevice
    void* context_ = nullptr;   // ALCcontext
    void* renderFn_ = nullptr;  // alcRenderSamplesSOFT
    bool renderFloat_ = false;
    uint64_t session_ = 0;  // counts Init calls; OpenAL objects from older sessions are gone
    int rate_ = 44100;
    uint64_t clock_ = 0;     // samples advanced this session
    double fraction_ = 0.0;  // part of a sample carried to the next Advance
    float master_ = 1.0f;
    AudioLevel level_;
    double sumSquares_ = 0.0;  // of the samples rendered during the running Advance
    std::vector<float> mix_;
    std::string capturePath_;
    WavWriter capture_;
    std::vector<Voice*> voices_;
    std::vector<AudioClip*> clips_;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache_;
    std::unordered_set<std::string> failed_;
    bool warnedSources_ = false;
};

}  // namespace rt
