// A sound clip (OGG Vorbis or WAV) and the OpenAL buffer made from it. Opening a clip reads only
// its headers (channels, rate, length); the samples are decoded the first time they are needed,
// on the main thread or by the engine's decode worker, whichever comes first (the other waits
// for it), so the same samples play whoever decoded them. Long Ogg clips (the music, the
// records) are streamed: a Voice decodes them in chunks while they play (ClipStream) and their
// whole PCM is never held. Clips are shared by the voices that play them; the buffer belongs to
// one engine session and is uploaded again on first use after an Init/Shutdown cycle.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rt {

class AssetBytes;

class AudioClip {
  public:
    // Opens a .ogg or .wav asset ("sounds/tap.ogg", read through the asset reader; the format is
    // chosen by its content, not its name) and checks its headers; nothing is decoded yet. On
    // failure returns nullptr and puts what is wrong into *error; the caller decides whether to
    // log.
    static std::shared_ptr<AudioClip> Open(const std::string& asset, std::string* error);
    // Open, then the whole clip decoded at once (a streamed clip too).
    static std::shared_ptr<AudioClip> Decode(const std::string& asset, std::string* error);
    // A clip made in memory: `interleaved` holds frames of `channels` (1 or 2) samples.
    static std::shared_ptr<AudioClip> FromSamples(std::string name,
                                                  std::vector<int16_t> interleaved, int channels,
                                                  int sampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }  // the asset it was loaded from
    double Length() const;                             // seconds at pitch 1
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    uint64_t Frames() const { return frames_; }  // from the headers; the decode keeps to it
    // Played by decoding in chunks while it plays rather than from one buffer.
    bool Streamed() const { return streamed_; }

    // The whole clip, decoded now if nobody has yet (waits while the worker decodes it). Empty
    // when the file turned out broken past its headers (logged once).
    const std::vector<int16_t>& Samples();
    // Decodes the samples unless that is done or under way; false when there was nothing to do.
    // Main thread or the decode worker. When `cancel` turns true during the decode, it stops
    // within a chunk and the clip is left to decode another time (false).
    bool DecodeIfPending(const std::atomic<bool>* cancel = nullptr);
    bool Decoded() const { return state_.load() == State::Ready; }
    // Low memory: the decoded samples and the buffer are dropped and the file is mapped again,
    // to be decoded again when next needed (the same samples). Main thread; the engine makes
    // sure no source holds the buffer. False when it cannot be (streamed, made in memory, not
    // decoded, its file gone, or its buffer still on a source).
    bool Forget();

    // The OpenAL buffer for the running engine session, created on first use (decoding the
    // clip if needed); 0 when the engine has no OpenAL context or the clip is streamed or
    // broken. Used by Voice.
    unsigned BufferId();

  private:
    friend class AudioEngine;
    friend class ClipStream;
    enum class State { Pending, Decoding, Ready, Failed };
    AudioClip(std::string name, int channels, int sampleRate, uint64_t frames);
    void ReleaseBuffer();  // engine shutdown: the buffer dies with the context
    bool DecodeNow(const std::atomic<bool>* cancel);  // the caller has claimed the decode

    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    uint64_t frames_ = 0;
    bool ogg_ = false;
    bool streamed_ = false;
    std::unique_ptr<AssetBytes> bytes_;  // the file, until its samples are decoded
    size_t wavData_ = 0;                 // WAV: where the samples start in bytes_
    int wavFormat_ = 0, wavBits_ = 0;

    std::atomic<State> state_{State::Pending};
    std::mutex mutex_;  // guards the hand-over from Decoding to Ready or Failed
    std::condition_variable decoded_;
    std::vector<int16_t> samples_;
    std::string error_;  // why the decode failed
    bool errorLogged_ = false;

    unsigned buffer_ = 0;
    uint64_t bufferSession_ = 0;  // engine session the buffer was made in
};

// One playing pass through a streamed clip: decodes it in order, chunk by chunk, exactly as the
// whole decode would (the same samples, the same length), going round to the start without a
// gap when looping. Main thread; once DecodeAhead is called, each chunk read has the next one
// decoded on a thread of the stream's own while it plays, and the next read takes it (or waits
// for it): the samples and their order are the same.
class ClipStream {
  public:
    explicit ClipStream(std::shared_ptr<AudioClip> clip);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    // Writes up to `frames` frames into out (Channels() samples each) and returns how many; fewer
    // only at the end of a clip that does not loop. A broken stream reads as silence.
    size_t Read(int16_t* out, size_t frames, bool loop);
    void DecodeAhead() { ahead_ = true; }
    void Rewind();
    bool AtEnd();  // the decoder is past the clip's end (a chunk decoded ahead counts)

  private:
    bool OpenDecoder();
    size_t ReadNow(int16_t* out, size_t frames, bool loop);  // whoever holds the decoder
    void RewindNow();
    void AheadLoop();
    std::shared_ptr<AudioClip> clip_;
    void* vorbis_ = nullptr;  // stb_vorbis
    bool broken_ = false;
    uint64_t pos_ = 0;
    // the chunk after the last one read, decoded on `thread_`
    bool ahead_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool wanted_ = false, busy_ = false, ready_ = false, stop_ = false;
    size_t wantFrames_ = 0, gotFrames_ = 0;
    bool wantLoop_ = false;
    std::vector<int16_t> next_;
};

}  // namespace rt
