// A decoded sound clip (OGG Vorbis or WAV) kept as 16-bit interleaved PCM in memory, plus the
// OpenAL buffer made from it. Clips are shared by the voices that play them; the buffer belongs
// to one engine session and is uploaded again on first use after an Init/Shutdown cycle.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class AudioClip {
  public:
    // Decodes a .ogg or .wav asset ("sounds/tap.ogg", read through the asset reader; the format
    // is chosen by its content, not its name). On failure returns nullptr and puts what is
    // wrong into *error; the caller decides whether to log.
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
    uint64_t Frames() const;
    const std::vector<int16_t>& Samples() const { return samples_; }

    // The OpenAL buffer for the running engine session, created on first use; 0 when the engine
    // has no OpenAL context. Used by Voice.
    unsigned BufferId();

  private:
    friend class AudioEngine;
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);
    void ReleaseBuffer();  // engine shutdown: the buffer dies with the context

    std::string name_;
    std::vector<int16_t> samples_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    unsigned buffer_ = 0;
    uint64_t bufferSession_ = 0;  // engine session the buffer was made in
};

}  // namespace rt
