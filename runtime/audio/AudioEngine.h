// The game's audio engine on OpenAL Soft: one process-wide device and context, clip loading and
// caching, delayed starts on the game clock, streamed clips fed between rendered chunks,
// loopback rendering for headless runs and tests, and the --audio-out capture of what was
// heard. Main thread only, except for the decode worker (see StartDecodeWorker) and the
// device's opener (see StartInit).
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/MixLimiter.h"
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

// What the engine decoded in this process, for the start-up checks and the exit log line.
struct AudioDecodeStats {
    uint64_t clipsOpened = 0;       // headers read
    uint64_t clipsDecoded = 0;      // whole clips decoded, by either thread
    uint64_t byWorker = 0;          // of those, by the decode worker
    uint64_t streamsOpened = 0;     // passes through a streamed clip
    int64_t beforeFirstFrame = -1;  // clipsDecoded + streamsOpened when the first frame showed
};

// The mix bus. Every voice goes through one gain (the master volume times the bus headroom,
// the listener gain) into OpenAL's mix, and the mix through a soft limiter: MixLimiter on the
// loopback device, OpenAL Soft's output limiter on an output device. No voice starts or stops
// with a jump: a stop or a restart hands the sounding source over to the engine, which fades it
// out on its own (the voice is stopped at once and can start again on a fresh source), and a
// clip that does not start at rest (a loop, a stream, a first sample far from zero) fades in.
// On the loopback device the fades are rendered in short chunks that OpenAL ramps linearly, so
// they follow their curves to the sample; an output device ramps each gain change over its
// next update.
struct MixBus {
    static constexpr float kHeadroom = 0.8f;        // -1.9 dB under every master volume
    static constexpr double kStopFade = 0.050;      // a one-shot stopped or restarted
    static constexpr double kLoopStopFade = 0.060;  // a loop or stream stopped or played out
    static constexpr double kFadeIn = 0.005;        // a one-shot that does not start at rest
    static constexpr double kLoopFadeIn = 0.020;    // a loop or a stream
    static constexpr double kGoneFade = 0.150;      // a voice destroyed while it sounds
    static constexpr double kLeaveFade = 0.250;     // the sounds of a scene that is left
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
    // Init with the device opened and its context made on a worker thread: returns at once, so
    // the open (a few ms for the loopback device, often far more for a phone's output) runs
    // while the display opens and the first scene loads. From here on the engine behaves as
    // after Init: loading clips, the master volume, the capture file and every voice setting
    // are kept and take effect once the context is there; the first call that needs the
    // outcome waits for the open to finish (playing a voice, Advance, IsInitialized, Backend,
    // Shutdown, Init), so every play and every rendered sample is what Init would have given,
    // and the log lines of a failed open are the same, written then. The worker makes the
    // context current for the whole process (alcMakeContextCurrent) and makes no other call.
    // Like the decode worker, it is a thread a fork does not copy: Shutdown before forking
    // waits for it.
    // Tests slow the open down with NURSERY_AUDIO_OPEN_DELAY_MS in the environment: the worker
    // sleeps that long before it opens anything, so the first plays surely come before it.
    void StartInit(AudioMode mode, int sampleRate = 44100);
    // Stops every voice, frees every OpenAL object and writes the capture file if one was asked
    // for. Voices and clips that live on keep their settings and work again after the next Init.
    void Shutdown();
    bool IsInitialized() {
        Settle();
        return backend_ != AudioBackend::None;
    }
    bool IsLoopback() {
        Settle();
        return backend_ == AudioBackend::Loopback;
    }
    AudioBackend Backend() {
        Settle();
        return backend_;
    }
    int SampleRate() const { return rate_; }
    // Each streamed voice's clip and the frames it has queued (what a start fills).
    std::vector<std::pair<std::string, uint64_t>> QueuedStreams() const;
    // The most frames one mix renders (an output device's update is about the same).
    static constexpr uint64_t kRenderChunk = 1024;

    // Once per frame with the frame time: starts delayed plays on their sample, renders loopback
    // audio (carrying the fractional sample to the next frame) and feeds the capture.
    void Advance(double seconds);
    double ClockSeconds() const { return static_cast<double>(clock_) / rate_; }
    uint64_t ClockSamples() const { return clock_; }  // at SampleRate()

    // The app is away (in the background): the output device stops mixing (ALC_SOFT_pause_device)
    // and nothing is rendered on a loopback device, so every voice, stream and delayed start
    // stays on its sample; Advance does nothing meanwhile. Resume goes on from there. The
    // capture of a loopback (or silent) session gets silence for the wall time away: what a
    // listener heard. Both are idempotent.
    void Pause();
    void Resume();
    bool Paused() const { return paused_; }
    // The system is ending the app (a phone's SDL_APP_TERMINATING): from now on Shutdown waits
    // at most `ms` for the decode worker and for an open still running, each, and leaves a
    // thread that does not finish in time behind (the process ends after it) with one log line.
    // Tests make the worker hang with NURSERY_AUDIO_DECODE_STALL_MS in the environment: it
    // sleeps that long before each clip, deaf to being stopped.
    void BoundWaits(int ms) { boundMs_ = ms; }
    // Low memory: every decoded clip that no voice is playing (nor fading out, nor waiting to
    // start) gives up its samples and its buffer, decoded again when next played. How many
    // clips, and their bytes.
    std::pair<int, size_t> ForgetSounds();

    // 16-bit stereo WAV of the mix (loopback rendering only; silence on the silent fallback).
    // Takes effect now if running, else at the next Init; written out at Shutdown.
    void SetCaptureFile(const std::string& wavPath);

    void SetMasterVolume(float v);  // 0..1, clamped
    float MasterVolume() const { return master_; }

    // .ogg or .wav, cached by path for the session, headers read but not decoded. nullptr and
    // one log line naming the file when it cannot be loaded (once per file and session).
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    // A clip a source holds but has not played yet: opened once the first frame is on screen,
    // a few a frame (Advance), unless something asks for it first (LoadClip).
    void LoadClipLater(const std::string& path);

    // The first frame is on screen: the decode worker starts and decodes every loaded clip that
    // is not streamed, in the order they were loaded, then each clip loaded later, one at a
    // time at low priority. A clip asked to play before the worker got to it is decoded on the
    // main thread right then (or waited for, when the worker is on it), so it starts on its
    // sample with the same samples either way. Stopped by Shutdown. A fork copies only the
    // forking thread: a process that forks while the worker runs shuts the engine down first,
    // or the child's next Init would wait for a worker it does not have.
    void StartDecodeWorker();
    AudioDecodeStats DecodeStats() const;

    AudioLevel LastMixLevel() const { return level_; }
    // Lowest gain the loopback limiter applied this session (1: it never had to act).
    float LimiterLeastGain() const { return limiter_.LeastGain(); }
    size_t FadingSources() const { return tails_.size(); }  // handed over and still fading

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

  private:
    friend class Voice;
    friend class AudioClip;
    friend class ClipStream;
    AudioEngine() = default;
    ~AudioEngine();

    // What the opener found: OpenAL objects, or why it could not open them.
    struct Opened {
        AudioBackend backend = AudioBackend::None;
        void* device = nullptr;
        void* context = nullptr;
        void* renderFn = nullptr;
        bool renderFloat = false;
        bool deviceFailed = false;  // Device mode fell back
        std::string whyDevice, why;
    };

    bool HasContext() {
        Settle();
        return backend_ == AudioBackend::Device || backend_ == AudioBackend::Loopback;
    }
    uint64_t Session() const { return session_; }
    // main thread: waits for a StartInit still opening and takes its outcome
    void Settle() {
        if (opening_) FinishOpen();
    }
    void BeginSession(int sampleRate);
    static void Open(AudioMode mode, int sampleRate, Opened& o);  // any thread
    static bool OpenDevice(int sampleRate, Opened& o, std::string* why);
    static bool OpenLoopback(int sampleRate, Opened& o, std::string* why);
    void FinishOpen();
    void CloseAl();
    void StartDueVoices();
    void Render(uint64_t frames);
    void OpenCapture();
    void RegisterVoice(Voice* v) { voices_.push_back(v); }
    void UnregisterVoice(Voice* v);
    void RegisterClip(AudioClip* c) { clips_.push_back(c); }
    void UnregisterClip(AudioClip* c);
    void FeedStreams();
    // A source taken from its voice by a stop or a restart, fading out on its own.
    struct Tail {
        unsigned source = 0;
        float from = 0;                   // its gain when the fade began
        uint64_t start = 0, length = 1;   // engine samples
        std::shared_ptr<AudioClip> clip;  // its buffer stays while it sounds
        std::vector<unsigned> buffers;    // a stream's queue, deleted with the tail
    };
    unsigned AcquireSource();  // a stopped source of this session, or a new one; 0 if none
    void HandOver(Tail tail, double seconds);
    bool Fading() const;
    void UpdateFades(uint64_t at);  // every fading gain as it must be at sample `at`
    void RetireTails();             // faded tails stop; their sources wait for the next voice
    void DropTails();               // shutdown: at once
    void StopDecodeWorker();
    void DecodeWorker();
    void CountDecode();  // any thread
    void CountStream() { ++streamsOpened_; }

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
    MixLimiter limiter_;
    std::vector<Tail> tails_;
    std::vector<unsigned> freeSources_;
    uint64_t deviceLag_ = 0;   // samples an output device may still be mixing behind the clock
    double sumSquares_ = 0.0;  // of the samples rendered during the running Advance
    std::vector<float> mix_;
    std::string capturePath_;
    WavWriter capture_;
    std::vector<Voice*> voices_;
    std::vector<AudioClip*> clips_;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache_;
    std::vector<std::shared_ptr<AudioClip>> order_;  // the cache in the order clips were loaded
    std::vector<std::string> later_;  // LoadClipLater's clips not opened yet, oldest first
    size_t laterNext_ = 0;
    std::unordered_set<std::string> failed_;
    bool warnedSources_ = false;
    bool paused_ = false;
    std::chrono::steady_clock::time_point pausedAt_;

    std::thread opener_;  // StartInit's open, joined by FinishOpen
    Opened opened_;       // written by the opener until it is joined
    bool opening_ = false;

    std::thread worker_;
    std::mutex workMutex_;
    std::condition_variable workReady_;
    std::deque<std::shared_ptr<AudioClip>> work_;  // clips for the worker, oldest first
    std::atomic<bool> workerStop_{false};          // also stops the worker's decode in its middle
    std::atomic<bool> workerDone_{false}, openDone_{false};
    int boundMs_ = -1;  // BoundWaits: the longest wait for a thread, -1 none
    int stallMs_ = 0;   // NURSERY_AUDIO_DECODE_STALL_MS
    std::atomic<uint64_t> clipsDecoded_{0}, byWorker_{0};
    uint64_t clipsOpened_ = 0, streamsOpened_ = 0;
    int64_t beforeFirstFrame_ = -1;
};

}  // namespace rt
