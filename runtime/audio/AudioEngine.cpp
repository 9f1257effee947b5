/*
 * Runs the game's sound over OpenAL on a clock counted in sample frames. A session opens the
 * output device, falls back to a loopback device that is rendered on demand, and failing that runs
 * silent with the same clock. Advance drives everything once per game frame: it turns seconds into
 * frames, cuts them at delayed starts and fade points, and for each piece sets gains, renders,
 * moves the voices and then the clock. Clips are cached by path and decoded ahead by a worker
 * thread, which shares the work queue under workMutex_. Shutdown has to stop the worker before it
 * frees clips, and free sources before buffers and buffers before the context.
 */
#include "runtime/audio/AudioEngine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>

#include "runtime/audio/Voice.h"
#include "runtime/core/Log.h"

namespace rt {
namespace {
ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }
constexpr uint64_t kFadeChunk = 64;      // frames per render while a fade runs (1.5 ms)
// Half a cosine wave from 1 at x = 0 down to 0 at x = 1, flat at both ends so a fade starts and
// stops without a click. Fall(0.25) is about 0.85 and Fall(0.5) is 0.5. A rise uses 1 - Fall(x),
// so a rise and a fall over the same frames add up to 1.
double Fall(double x) { return 0.5 * (1.0 + std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0))); }
// Set once by DecodeWorker on its own thread and false on others, which lets CountDecode tell who
// did a decode without being passed a flag.
thread_local bool tDecodeWorker = false;
}  // namespace

// Built on the first call and destroyed at process exit, where the destructor still runs a full
// Shutdown.
AudioEngine& AudioEngine::Get() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::~AudioEngine() { Shutdown(); }

// The opener: OpenAL calls only, no engine state and no log line (the main thread takes the
// outcome in FinishOpen and says what went wrong).
bool AudioEngine::OpenDevice(int sampleRate, Opened& o, std::string* why) {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        *why = "alcOpenDevice failed";
        return false;
    }
    // OpenAL Soft's output limiter is the soft limiter of the mix bus on a real device
    const ALCint attrs[] = {ALC_FREQUENCY, sampleRate, ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    // The current context belongs to the whole process, not to one thread, so a context made
    // current on the opener thread also serves later OpenAL calls from the main thread.
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        // The context has to go before its device, since a device that still has contexts cannot
        // be closed.
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        *why = "cannot create a context on the output device";
        return false;
    }
    o.device = dev;
    o.context = ctx;
    return true;
}

bool AudioEngine::OpenLoopback(int sampleRate, Opened& o, std::string* why) {
    // The extension and its functions are asked of the null device, because they are needed before
    // there is a device to ask.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        *why = "ALC_SOFT_loopback is missing";
        return false;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !formatSupported || !render) {
        *why = "ALC_SOFT_loopback functions are missing";
        return false;
    }
    ALCdevice* dev = openLoopback(nullptr);
    if (!dev) {
        *why = "alcLoopbackOpenDeviceSOFT failed";
        return false;
    }
    // Float output keeps quiet voices measurable; 16-bit is the fallback.
    const bool renderFloat = formatSupported(dev, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT);
    if (!renderFloat && !formatSupported(dev, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        alcCloseDevice(dev);
        *why = "no stereo render format at " + std::to_string(sampleRate) + " Hz";
        return false;
    }
    // No HRTF and not OpenAL's output limiter (it holds the mix at full scale, and its
    // look-ahead would move every sample): the engine's MixLimiter ends this bus.
    const ALCint attrs[] = {ALC_FREQUENCY,
                            sampleRate,
                            ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            renderFloat ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT,
                            ALC_FALSE,
                            0};
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        *why = "cannot create a loopback context";
        return false;
    }
    o.device = dev;
    o.context = ctx;
    // Kept as an untyped pointer and cast back in Render; renderFloat must travel with it, as it
    // decides which sample type the function writes.
    o.renderFn = reinterpret_cast<void*>(render);
    o.renderFloat = renderFloat;
    return true;
}

// Writes its results into o alone, which is what lets StartInit run it on another thread. A failed
// device open is not final: loopback is tried next, and Silent is the result when both fail.
void AudioEngine::Open(AudioMode mode, int sampleRate, Opened& o) {
    if (mode == AudioMode::Device) {
        if (OpenDevice(sampleRate, o, &o.why)) {
            o.backend = AudioBackend::Device;
            return;
        }
        o.deviceFailed = true;
        o.whyDevice = std::move(o.why);
        // A moved-from string has no definite content, so it is emptied before OpenLoopback may
        // put its own reason there; FinishOpen can then log the two reasons separately.
        o.why.clear();
    }
    o.backend = OpenLoopback(sampleRate, o, &o.why) ? AudioBackend::Loopback : AudioBackend::Silent;
}

void AudioEngine::BeginSession(int sampleRate) {
    if (IsInitialized()) Shutdown();
    // Voices and clips remember the session their source or buffer was made in, so a new number
    // marks leftover OpenAL ids as stale without visiting their owners.
    ++session_;
    rate_ = std::clamp(sampleRate, 8000, 192000);
    clock_ = 0;
    fraction_ = 0.0;
    level_ = {};
    limiter_.Reset(rate_);
    warnedSources_ = false;
    opened_ = {};
}

// The blocking way in: the device is opened on the calling thread. False means there is no OpenAL
// context, yet the session still runs silently and its clock advances.
bool AudioEngine::Init(AudioMode mode, int sampleRate) {
    BeginSession(sampleRate);
    Open(mode, rate_, opened_);
    FinishOpen();
    return HasContext();
}

// The non-blocking way in: the slow device open goes to a thread, and FinishOpen later joins it
// and takes over the result. Until then opening_ keeps volume changes and the capture away from
// the unfinished device.
void AudioEngine::StartInit(AudioMode mode, int sampleRate) {
    BeginSession(sampleRate);
    opening_ = true;
    const int rate = rate_;
    // An optional delay in milliseconds that imitates a slow device; text that is not a number
    // reads as 0, meaning no delay.
    const char* delay = std::getenv("NURSERY_AUDIO_OPEN_DELAY_MS");
    const int delayMs = delay ? std::atoi(delay) : 0;
    // Cleared before the thread exists, otherwise a true left by an earlier open would tell
    // Shutdown that this one had already finished.
    openDone_ = false;
    opener_ = std::thread([this, mode, rate, delayMs] {
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        Open(mode, rate, opened_);
        // Set last, so that whoever sees it true finds opened_ filled in.
        openDone_ = true;
    });
}

void AudioEngine::FinishOpen() {
    // The join must come before opened_ is read: it makes the opener's writes visible here. After
    // a plain Init there is no thread and this is skipped.
    if (opener_.joinable()) opener_.join();
    opening_ = false;
    Opened& o = opened_;
    backend_ = o.backend;
    device_ = o.device;
    context_ = o.context;
    renderFn_ = o.renderFn;
    renderFloat_ = o.renderFloat;
    if (o.deviceFailed) {
        if (backend_ == AudioBackend::Loopback)
            Log("audio: no output device (" + o.whyDevice + "); rendering to a loopback device");
        else
            Log("audio: no output device (" + o.whyDevice + ") and no loopback device (" + o.why +
                "); sound is silent, playing states follow clip lengths");
    } else if (backend_ == AudioBackend::Silent) {
        Log("audio: no loopback device (" + o.why +
            "); sound is silent, playing states follow clip lengths");
    }
    if (HasContext()) {
        alDistanceModel(AL_NONE);  // a 2D game: no distance attenuation
        // Applies the volume that SetMasterVolume could only store while the device was opening.
        alListenerf(AL_GAIN, master_ * MixBus::kHeadroom);
    }
    deviceLag_ = 0;
    if (backend_ == AudioBackend::Device) {
        // a gain set now is ramped over the device's next update: a faded source is stopped
        // two updates after its fade ends
        ALCint refresh = 0;
        alcGetIntegerv(Dev(device_), ALC_REFRESH, 1, &refresh);
        // At 44100 Hz and 50 updates a second this is 2 * 882 = 1764 frames, or 40 ms. The floor
        // of 10 avoids dividing by zero when the query yields nothing. Loopback keeps a lag of 0,
        // because a gain set there applies to the very next render.
        deviceLag_ = 2 * uint64_t(rate_ / std::max(refresh, 10));
    }
    OpenCapture();
}

// Reached from both SetCaptureFile and FinishOpen, so the path may be set before or after the
// engine starts. opening_ is tested ahead of IsInitialized(), which would wait for the open to
// finish.
void AudioEngine::OpenCapture() {
    // while the device opens, the capture waits for FinishOpen
    if (opening_ || capturePath_.empty() || !IsInitialized() || capture_.IsOpen()) return;
    if (backend_ == AudioBackend::Device) {
        Log("audio: cannot capture '" + capturePath_ +
            "' from the output device; use loopback audio (--headless) for --audio-out");
        return;
    }
    std::string error;
    if (!capture_.Open(capturePath_, rate_, 2, &error))
        Log("audio: cannot write capture file '" + capturePath_ + "': " + error);
}

void AudioEngine::SetCaptureFile(const std::string& wavPath) {
    // Setting the same path again carries on the running recording; another path, or an empty one,
    // ends it first.
    if (capture_.IsOpen() && capture_.Path() != wavPath) capture_.Close();
    capturePath_ = wavPath;
    OpenCapture();
}

void AudioEngine::CloseAl() {
    if (context_) {
        // A context must not be current when it is destroyed, and must be gone before its device
        // is closed. The silent backend has neither, hence the null checks.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(Ctx(context_));
    }
    if (device_) alcCloseDevice(Dev(device_));
    context_ = nullptr;
    device_ = nullptr;
    renderFn_ = nullptr;
}

namespace {
// Waits for `done` at most ms milliseconds (ms < 0: as long as it takes); whether it came.
bool WaitAtMost(const std::atomic<bool>& done, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // A negative ms skips this loop and the function returns true at once; the unlimited wait is
    // then the thread join that follows in the caller.
    while (ms >= 0 && !done && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return ms < 0 || done;
}
}  // namespace

void AudioEngine::Shutdown() {
    // The worker stops first because it decodes clips that the steps below release.
    StopDecodeWorker();
    if (opening_ && !WaitAtMost(openDone_, boundMs_)) {
        Log("audio: the sound device is still opening; left behind as the app ends");
        opener_.detach();
        opening_ = false;
        return;  // its objects are the opener's: nothing else to free
    }
    if (!IsInitialized()) return;  // an open still running is waited for here
    if (capture_.IsOpen()) {
        const std::string path = capture_.Path();
        if (!capture_.Close()) Log("audio: capture file '" + path + "' could not be written fully");
    }
    // Sources first (they hold buffers), then the cache, then any clip still held elsewhere.
    DropTails();
    for (Voice* v : voices_) v->ReleaseSource();
    cache_.clear();
    order_.clear();
    later_.clear();
    laterNext_ = 0;
    failed_.clear();
    for (AudioClip* c : clips_) c->ReleaseBuffer();
    // Comes after the steps above because deleting sources and buffers needs a current context.
    CloseAl();
    backend_ = AudioBackend::None;
    paused_ = false;
    level_ = {};
}

void AudioEngine::Pause() {
    if (paused_) return;
    Settle();
    // From here Advance returns early, so the clock stands still and a loopback device renders
    // nothing; only a real output device, which mixes by itself, has to be told to pause.
    paused_ = true;
    pausedAt_ = std::chrono::steady_clock::now();
    if (backend_ != AudioBackend::Device) return;
    auto pause = alcIsExtensionPresent(Dev(device_), "ALC_SOFT_pause_device")
                     ? reinterpret_cast<LPALCDEVICEPAUSESOFT>(
                           alcGetProcAddress(Dev(device_), "alcDevicePauseSOFT"))
                     : nullptr;
    if (pause)
        pause(Dev(device_));
    else
        LogOnce("audio: the output device cannot be paused (no ALC_SOFT_pause_device)");
}

// A real device simply resumes. With a capture open, the time spent paused is written as silence
// so the file keeps pace with real time: 2.5 s at 44100 Hz adds 110250 frames. The engine clock
// does not move for it.
void AudioEngine::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (backend_ == AudioBackend::Device) {
        auto resume = alcIsExtensionPresent(Dev(device_), "ALC_SOFT_pause_device")
                          ? reinterpret_cast<LPALCDEVICERESUMESOFT>(
                                alcGetProcAddress(Dev(device_), "alcDeviceResumeSOFT"))
                          : nullptr;
        if (resume) resume(Dev(device_));
        return;
    }
    if (!capture_.IsOpen()) return;
    const double away =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - pausedAt_).count();
    const uint64_t frames = static_cast<uint64_t>(away * rate_);
    mix_.assign(kRenderChunk * 2, 0.0f);
    for (uint64_t done = 0; done < frames;) {
        const uint64_t n = std::min(kRenderChunk, frames - done);
        capture_.WriteFloat(mix_.data(), n);
        done += n;
    }
}

void AudioEngine::SetMasterVolume(float v) {
    // NaN would pass straight through clamp, so a value that is not finite becomes 0.
    master_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    // while the device opens, FinishOpen gives the listener the last volume set
    if (!opening_ && HasContext()) alListenerf(AL_GAIN, master_ * MixBus::kHeadroom);
}

// Returns the cached clip, or opens it and caches it. A clip opened before the worker runs just
// waits in order_, from which StartDecodeWorker fills its queue.
std::shared_ptr<AudioClip> AudioEngine::LoadClip(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    // A path that failed once is not tried or logged again until Shutdown empties the set.
    if (failed_.count(path)) return nullptr;
    std::string error;
    std::shared_ptr<AudioClip> clip = AudioClip::Open(path, &error);
    if (!clip) {
        failed_.insert(path);
        Log("audio: cannot load clip '" + path + "': " + error);
        return nullptr;
    }
    ++clipsOpened_;
    cache_.emplace(path, clip);
    order_.push_back(clip);
    // Streamed clips are not queued, since they are decoded in chunks while they play.
    if (worker_.joinable() && !clip->Streamed()) {
        std::lock_guard<std::mutex> lock(workMutex_);
        work_.push_back(clip);
        workReady_.notify_one();
    }
    return clip;
}

// Notes the path without touching the file. The same path may be noted twice; the second LoadClip
// just finds it in the cache.
void AudioEngine::LoadClipLater(const std::string& path) {
    if (!cache_.count(path) && !failed_.count(path)) later_.push_back(path);
}

void AudioEngine::CountDecode() {
    ++clipsDecoded_;
    if (tDecodeWorker) ++byWorker_;
}

AudioDecodeStats AudioEngine::DecodeStats() const {
    AudioDecodeStats s;
    s.clipsOpened = clipsOpened_;
    s.clipsDecoded = clipsDecoded_.load();
    s.byWorker = byWorker_.load();
    s.streamsOpened = streamsOpened_;
    s.beforeFirstFrame = beforeFirstFrame_;
    return s;
}

void AudioEngine::StartDecodeWorker() {
    // A negative value means not taken yet, so the count is fixed at the first call and later
    // worker restarts leave it alone.
    if (beforeFirstFrame_ < 0)
        beforeFirstFrame_ = static_cast<int64_t>(clipsDecoded_.load() + streamsOpened_);
    if (worker_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(workMutex_);
        workerStop_ = false;
        work_.clear();
        // Rebuilds the queue in load order. A clip the main thread decodes in the meantime may
        // stay queued, as DecodeIfPending does nothing for it.
        for (const std::shared_ptr<AudioClip>& c : order_)
            if (!c->Streamed() && !c->Decoded()) work_.push_back(c);
    }
    const char* stall = std::getenv("NURSERY_AUDIO_DECODE_STALL_MS");
    stallMs_ = stall ? std::atoi(stall) : 0;
    workerDone_ = false;
    worker_ = std::thread([this] {
        DecodeWorker();
        workerDone_ = true;
    });
}

void AudioEngine::DecodeWorker() {
    tDecodeWorker = true;
    // behind the game's own threads: a decode must never take a frame's time
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    for (;;) {
        std::shared_ptr<AudioClip> clip;
        {
            std::unique_lock<std::mutex> lock(workMutex_);
            workReady_.wait(lock, [this] { return workerStop_.load() || !work_.empty(); });
            // Stop is checked before the queue, so remaining clips are left undecoded rather than
            // holding up a shutdown.
            if (workerStop_.load()) return;
            // Taken out under the lock but decoded after it is released, so LoadClip can queue
            // more clips during a long decode. The shared pointer keeps the clip alive meanwhile.
            clip = std::move(work_.front());
            work_.pop_front();
        }
        if (stallMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(stallMs_));
        // The stop flag doubles as the cancel flag: a stop in mid-decode ends it within a chunk
        // and leaves the clip pending.
        clip->DecodeIfPending(&workerStop_);
    }
}

void AudioEngine::StopDecodeWorker() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(workMutex_);
        // Although the flag is atomic it is set under the lock; otherwise the worker could test
        // it, miss the wake-up and then sleep for good.
        workerStop_ = true;
        workReady_.notify_all();
    }
    if (!WaitAtMost(workerDone_, boundMs_)) {
        Log("audio: the decode worker did not stop in time; left behind as the app ends");
        worker_.detach();
        return;  // it may still hold clips of the queue
    }
    worker_.join();  // within a chunk of its clip; the main thread still holds every clip
    work_.clear();
}

// Run at the start of Advance and after each rendered piece. As pieces end on the next startAt_, a
// delayed voice starts on its exact frame.
void AudioEngine::StartDueVoices() {
    for (Voice* v : voices_) {
        if (v->pending_ && v->startAt_ <= clock_) {
            v->pending_ = false;
            v->StartNow();
        }
    }
}

void AudioEngine::FeedStreams() {
    for (Voice* v : voices_)
        if (v->stream_) v->Feed();
}

void AudioEngine::Advance(double seconds) {
    Settle();
    // Reset before the pause check, so a paused engine reports silence rather than its last level.
    level_ = {};
    if (paused_) return;
    // Done before the check on seconds, so a voice that is already due starts even in a frame of
    // zero length.
    StartDueVoices();
    // clips held for later, opened once the first frame showed: two a frame, off the first
    // frame's way and ready for the decode worker before they are played
    if (worker_.joinable())
        for (int n = 0; n < 2 && laterNext_ < later_.size(); ++n) LoadClip(later_[laterNext_++]);
    if (laterNext_ == later_.size() && laterNext_ > 0) {
        later_.clear();
        laterNext_ = 0;
    }
    // the output device mixes on its own thread: streams get a second of sound ahead each frame
    if (backend_ == AudioBackend::Device) FeedStreams();
    // Written as a negated comparison so that NaN is turned away too, along with zero and negative
    // times.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    // The part of a frame that does not fit is carried over so the clock does not drift. At 44100
    // Hz a step of 1/64 s is 689.0625 frames: 689 are rendered and 0.0625 kept, and every
    // sixteenth step renders 690.
    fraction_ += seconds * rate_;
    const double whole = std::floor(fraction_);
    fraction_ -= whole;
    const uint64_t target = clock_ + static_cast<uint64_t>(whole);
    sumSquares_ = 0.0;
    // With 735 frames to go and a voice due after 300, the first pass renders 300, the voice
    // starts, and the second renders the other 435.
    while (clock_ < target) {
        // Render up to the next delayed start so it begins on its exact sample.
        uint64_t next = target;
        for (const Voice* v : voices_) {
            if (v->pending_ && v->startAt_ > clock_ && v->startAt_ < next) next = v->startAt_;
            // and up to where a fade before a clip's end begins
            if (v->endFadeLength_ && v->endFadeStart_ > clock_ && v->endFadeStart_ < next)
                next = v->endFadeStart_;
        }
        // Fades in short chunks: each chunk ramps to the curve's value at its end. A voice
        // that has just started renders one frame first, at the curve's first step.
        if (backend_ == AudioBackend::Loopback && Fading()) {
            bool fresh = false;
            for (const Voice* v : voices_) fresh |= v->fadeInFresh_;
            next = std::min(next, clock_ + (fresh ? 1 : kFadeChunk));
        }
        const uint64_t frames = next - clock_;
        // Gains are set before the render and for the piece's last frame, so the mixer ramps
        // towards the right value while it renders.
        UpdateFades(next);
        Render(frames);
        for (Voice* v : voices_) v->Simulate(frames, rate_);
        // Moved before the two calls below, which compare against it: finished tails are retired
        // and voices due at exactly this frame start before the next piece.
        clock_ = next;
        RetireTails();
        StartDueVoices();
    }
    // Each frame holds two samples, hence the 2. On the output device Render counts no frames, so
    // the level reads 0.
    level_.rms = level_.frames
                     ? static_cast<float>(std::sqrt(sumSquares_ / (2.0 * double(level_.frames))))
                     : 0.0f;
}

void AudioEngine::Render(uint64_t frames) {
    if (backend_ == AudioBackend::Device) return;  // the device mixes in real time
    if (backend_ != AudioBackend::Loopback) {
        // Silent fallback: the capture still gets the right length of silence.
        if (capture_.IsOpen()) {
            // Refilled with zeros because the buffer is shared and may still hold an earlier mix.
            mix_.assign(kRenderChunk * 2, 0.0f);
            for (uint64_t done = 0; done < frames;) {
                const uint64_t n = std::min(kRenderChunk, frames - done);
                capture_.WriteFloat(mix_.data(), n);
                done += n;
            }
        }
        level_.frames += frames;
        return;
    }
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderFn_);
    mix_.resize(kRenderChunk * 2);
    std::vector<int16_t> shorts;
    if (!renderFloat_) shorts.resize(kRenderChunk * 2);
    for (uint64_t done = 0; done < frames;) {
        const uint64_t n = std::min(kRenderChunk, frames - done);
        // refilled before every chunk, so a stream never runs dry however long the frame
        FeedStreams();
        if (renderFloat_) {
            render(Dev(device_), mix_.data(), static_cast<ALCsizei>(n));
        } else {
            render(Dev(device_), shorts.data(), static_cast<ALCsizei>(n));
            for (uint64_t i = 0; i < n * 2; ++i) mix_[i] = shorts[i] / 32768.0f;
        }
        // The limiter works before metering and capture, so both see the final mix.
        limiter_.Process(mix_.data(), n, 2);
        for (uint64_t i = 0; i < n * 2; ++i) {
            const float s = mix_[i];
            level_.peak = std::max(level_.peak, std::fabs(s));
            sumSquares_ += double(s) * s;
        }
        if (capture_.IsOpen()) capture_.WriteFloat(mix_.data(), n);
        done += n;
    }
    level_.frames += frames;
}

// Works in three passes: find clips still sounding, detach buffers from sources that have stopped,
// then forget the rest. Returns how many clips were freed and their bytes; a second of 44100 Hz
// stereo counts 176400.
std::pair<int, size_t> AudioEngine::ForgetSounds() {
    std::set<const AudioClip*> busy;
    // A tail goes on sounding after its voice has let go of it, so its clip is not found through
    // voices_.
    for (const Tail& t : tails_) busy.insert(t.clip.get());
    for (Voice* v : voices_) {
        if (!v->clip_) continue;
        if (v->IsPlaying() || v->Streaming()) {
            busy.insert(v->clip_.get());
            continue;
        }
        // a voice that played to its end still holds the buffer on its stopped source
        if (v->source_ != 0 && v->sourceSession_ == session_ && HasContext()) {
            ALint state = AL_STOPPED;
            alGetSourcei(v->source_, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) busy.insert(v->clip_.get());
            else alSourcei(v->source_, AL_BUFFER, 0);
        }
    }
    std::pair<int, size_t> freed{0, 0};
    std::set<const AudioClip*> forgotten;
    for (const std::shared_ptr<AudioClip>& c : order_) {
        if (busy.count(c.get())) continue;
        // Measured first, because Forget empties the samples.
        const size_t bytes = c->samples_.size() * sizeof(int16_t);
        if (!c->Forget()) continue;
        forgotten.insert(c.get());
        ++freed.first;
        freed.second += bytes;
    }
    {
        // the decode worker is not to make them again now
        std::lock_guard<std::mutex> lock(workMutex_);
        // A forgotten clip is pending again, so an entry left in the queue would have the worker
        // decode it straight back into memory.
        std::erase_if(work_, [&](const std::shared_ptr<AudioClip>& c) {
            return forgotten.count(c.get()) > 0;
        });
    }
    Log("low memory: " + std::to_string(freed.first) + " decoded sounds not playing freed (" +
        std::to_string(freed.second / 1024) + " KB)");
    return freed;
}

// Reuses sources put back by RetireTails before making new ones. Returns 0 when OpenAL cannot give
// another.
unsigned AudioEngine::AcquireSource() {
    if (!freeSources_.empty()) {
        const unsigned id = freeSources_.back();
        freeSources_.pop_back();
        return id;
    }
    // Clears any older error, so the check below speaks for alGenSources alone.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    return alGetError() == AL_NO_ERROR ? id : 0;
}

void AudioEngine::HandOver(Tail tail, double seconds) {
    tail.start = clock_;
    // At least one frame, as UpdateFades divides by it. A fade of 0.02 s at 44100 Hz is 882
    // frames.
    tail.length = std::max<uint64_t>(1, uint64_t(std::llround(seconds * rate_)));
    tails_.push_back(std::move(tail));
    if (backend_ == AudioBackend::Device) UpdateFades(clock_);
}

// Tells Advance when to render in short chunks. An end fade still ahead does not count, since
// Advance already stops at the frame where it begins.
bool AudioEngine::Fading() const {
    if (!tails_.empty()) return true;
    for (const Voice* v : voices_)
        if (v->fadeInLength_ || (v->endFadeLength_ && clock_ >= v->endFadeStart_)) return true;
    return false;
}

void AudioEngine::UpdateFades(uint64_t at) {
    for (const Tail& t : tails_) {
        // The min keeps the unsigned subtraction from wrapping if at lies before the start.
        // Halfway through an 882-frame tail x is 0.5, giving half the starting gain.
        const double x = double(at - std::min(at, t.start)) / double(t.length);
        alSourcef(t.source, AL_GAIN, float(t.from * Fall(x)));
    }
    for (Voice* v : voices_) {
        const bool ending = v->endFadeLength_ && at > v->endFadeStart_;
        if (!v->fadeInLength_ && !ending) continue;
        if (v->source_ == 0 || v->sourceSession_ != session_) {
            // With no source in this session there is nothing to fade; clearing the lengths stops
            // Fading from forcing short chunks for it.
            v->fadeInLength_ = v->endFadeLength_ = 0;
            continue;
        }
        double g = 1.0;
        if (v->fadeInLength_) {
            const double x = double(at - std::min(at, v->fadeInStart_)) / double(v->fadeInLength_);
            g = 1.0 - Fall(x);
            v->fadeInFresh_ = false;
            if (x >= 1.0) v->fadeInLength_ = 0;  // the full gain is the target from here on
        }
        if (ending) {
            const double x = double(at - v->endFadeStart_) / double(v->endFadeLength_);
            // When a short clip's fade-in and end fade overlap, the lower gain wins: a rise at 0.7
            // and a fall at 0.4 give 0.4.
            g = std::min(g, Fall(x));
            if (x >= 1.0) v->endFadeLength_ = 0;  // silent at its last sample; it ends there
        }
        alSourcef(v->source_, AL_GAIN, v->Gain() * float(g));
    }
}

void AudioEngine::RetireTails() {
    std::erase_if(tails_, [this](Tail& t) {
        // The lag gives a real device time to play the fade out: with 882 frames of fade and a lag
        // of 1764, the source is stopped 2646 frames after the start.
        if (clock_ < t.start + t.length + deviceLag_) return false;
        // The order matters: a playing source does not accept a buffer change, and a buffer still
        // attached to a source cannot be deleted.
        alSourceStop(t.source);
        alSourcei(t.source, AL_BUFFER, 0);
        if (!t.buffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(t.buffers.size()), t.buffers.data());
        freeSources_.push_back(t.source);
        return true;
    });
}

// Ends fades at once instead of waiting for them, and also deletes the pooled sources. Needs the
// context still current, so Shutdown calls it before CloseAl.
void AudioEngine::DropTails() {
    for (Tail& t : tails_) {
        alSourceStop(t.source);
        alSourcei(t.source, AL_BUFFER, 0);
        freeSources_.push_back(t.source);
        if (!t.buffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(t.buffers.size()), t.buffers.data());
    }
    tails_.clear();
    if (!freeSources_.empty())
        alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    freeSources_.clear();
}

// voices_ holds plain pointers that Advance walks, so a voice must be taken out before it is
// destroyed. Removing one that is not listed does nothing.
void AudioEngine::UnregisterVoice(Voice* v) {
    voices_.erase(std::remove(voices_.begin(), voices_.end(), v), voices_.end());
}

// The same rule for clips: Shutdown calls ReleaseBuffer through these pointers, including clips
// held outside the cache.
void AudioEngine::UnregisterClip(AudioClip* c) {
    clips_.erase(std::remove(clips_.begin(), clips_.end(), c), clips_.end());
}

// One entry per streaming voice with something queued, so a clip played by two voices appears
// twice. Chunks of 4096 and 1000 frames are reported as 5096.
std::vector<std::pair<std::string, uint64_t>> AudioEngine::QueuedStreams() const {
    std::vector<std::pair<std::string, uint64_t>> out;
    for (const Voice* v : voices_) {
        if (!v->stream_ || !v->clip_ || v->queuedFrames_.empty()) continue;
        uint64_t frames = 0;
        for (size_t n : v->queuedFrames_) frames += n;
        out.emplace_back(v->clip_->Name(), frames);
    }
    return out;
}

}  // namespace rt
